#pragma once

namespace eng {
class TypeRegistry;
}

namespace headless::test {

// The test-only behaviours: DiceRoller, Announcer, FrameCounter, Receiver.
void registerTestTypes(eng::TypeRegistry& registry);

}  // namespace headless::test
