/*
 * Turns the JSON of animation controllers into PlanAnimation entries, then checks them against the
 * objects that use them. readAnimations() goes down through readController(), readClip() and
 * readKeys(), which record faults in a shared ErrorList under the path of the offending value and
 * carry on, so one pass can report many. checkAnimators() needs a plan whose animations and object
 * tree are both filled, since track paths and event methods have meaning only relative to the
 * object holding the animator. The two halves are linked by argumentGiven, which tells for each
 * state and event whether a usable argument was read.
 */
#include "platform/content/detail/animation_reader.h"

#include <cstdint>
#include <limits>
#include <sstream>

#include "platform/anim/animator.h"
#include "platform/content/detail/value_reader.h"
#include "platform/scene/type_registry.h"

namespace eng::content {

namespace {

std::string got(JsonValue j) { return std::string(", got ") + jsonKindName(j); }
std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool expectObject(JsonValue j, const std::string& where, ErrorList& errors) {
  if (j.isObject()) return true;
  errors.add(where, "expected an object" + got(j));
  return false;
}

bool expectArray(JsonValue j, const std::string& where, ErrorList& errors) {
  if (j.isArray()) return true;
  errors.add(where, "expected an array" + got(j));
  return false;
}

// {"time": seconds, "value": ...} keys of one track part.
template <class Key, class ReadValue>
void readKeys(JsonValue j, const std::string& where, std::vector<Key>& out, ErrorList& errors, ReadValue readValue) {
  if (!expectArray(j, where, errors)) return;
  size_t i = 0;
  for (JsonValue item : j.items()) {
    // The index moves on for skipped items as well, so the path in an error names the item's real
    // place in the array.
    const std::string at = pointerJoin(where, i++);
    if (!expectObject(item, at, errors)) continue;
    const JsonObject k = item.members();
    checkKeys(k, {"time", "value"}, at, errors);
    Key key;
    // Time and value are both examined even if the first fails, so a key with two faults gets two
    // errors; it is kept only when both were read.
    bool ok = true;
    if (JsonValue t = k.find("time"); !t) {
      errors.add(at, "a key needs a \"time\" in seconds");
      ok = false;
    } else if (auto f = readFloat(t, JsonPath(at, "time"), errors)) {
      key.time = *f;
    } else {
      ok = false;
    }
    if (JsonValue v = k.find("value"); !v) {
      errors.add(at, "a key needs a \"value\"");
      ok = false;
    } else if (auto value = readValue(v, pointerJoin(at, "value"), errors)) {
      key.value = *value;
    } else {
      ok = false;
    }
    if (ok) out.push_back(key);
  }
}

// A whole number becomes an int32_t and is not turned into a float here; argumentFits() later lets
// it serve a method that takes a float.
std::optional<FieldValue> readArgument(JsonValue j, const JsonPath& where, ErrorList& errors) {
  const JsonKind kind = j.kind();
  if (kind == JsonKind::Boolean) return FieldValue(j.boolean());
  if (kind == JsonKind::String) return FieldValue(j.string());
  if (kind == JsonKind::Integer || kind == JsonKind::Unsigned) {
    // Each kind is compared in its own signedness before the cast, since a huge unsigned value
    // could otherwise wrap into range. 2147483647 passes and 2147483648 is reported.
    if (kind == JsonKind::Unsigned ? j.unsignedInteger() <= uint64_t(std::numeric_limits<int32_t>::max())
                                   : (j.integer() >= std::numeric_limits<int32_t>::min() &&
                                      j.integer() <= std::numeric_limits<int32_t>::max()))
      return FieldValue(int32_t(j.integer()));
    errors.add(where.str(), "the integer " + j.numberText() + " is out of range (32 bits)");
    return std::nullopt;
  }
  if (kind == JsonKind::Float) {
    if (auto f = readFloat(j, where, errors)) return FieldValue(*f);
    return std::nullopt;
  }
  errors.add(where.str(), "an event argument is a boolean, a number or a string" + got(j));
  return std::nullopt;
}

// Fills the clip in place, so members that are absent or unreadable keep the clip's defaults.
// argumentGiven gains one entry for each event added to the clip and must stay parallel to
// clip.events, because checkTree() looks both up by the same index.
void readClip(JsonValue j, const std::string& where, AnimationClip& clip, std::vector<bool>& argumentGiven,
              ErrorList& errors) {
  if (!expectObject(j, where, errors)) return;
  const JsonObject members = j.members();
  checkKeys(members, {"length", "loop", "tracks", "events"}, where, errors);
  if (JsonValue v = members.find("length"))
    if (auto f = readFloat(v, JsonPath(where, "length"), errors)) clip.length = *f;
  if (JsonValue v = members.find("loop"))
    if (auto b = readBool(v, JsonPath(where, "loop"), errors)) clip.loop = *b;
  if (JsonValue v = members.find("tracks")) {
    const std::string at = pointerJoin(where, "tracks");
    size_t i = 0;
    if (expectArray(v, at, errors))
      for (JsonValue item : v.items()) {
        const std::string trackAt = pointerJoin(at, i++);
        if (!expectObject(item, trackAt, errors)) continue;
        const JsonObject t = item.members();
        checkKeys(t, {"path", "position", "rotation", "scale"}, trackAt, errors);
        TransformTrack track;
        if (JsonValue p = t.find("path"))
          if (auto s = readString(p, JsonPath(trackAt, "path"), errors)) track.path = *s;
        if (JsonValue p = t.find("position"))
          readKeys(p, pointerJoin(trackAt, "position"), track.position, errors, readVec3);
        if (JsonValue p = t.find("rotation"))
          readKeys(p, pointerJoin(trackAt, "rotation"), track.rotation, errors, readRotation);
        if (JsonValue p = t.find("scale"))
          readKeys(p, pointerJoin(trackAt, "scale"), track.scale, errors, readScale);
        // Added even if some of its parts failed to read; the recorded errors make
        // readAnimations() skip validating the controller.
        clip.tracks.push_back(std::move(track));
      }
  }
  if (JsonValue v = members.find("events")) {
    const std::string at = pointerJoin(where, "events");
    size_t i = 0;
    if (expectArray(v, at, errors))
      for (JsonValue item : v.items()) {
        const std::string eventAt = pointerJoin(at, i++);
        if (!expectObject(item, eventAt, errors)) continue;
        const JsonObject e = item.members();
        checkKeys(e, {"time", "method", "argument"}, eventAt, errors);
        AnimationEvent event;
        if (JsonValue t = e.find("time"); !t)
          errors.add(eventAt, "an event needs a \"time\" in seconds");
        else if (auto f = readFloat(t, JsonPath(eventAt, "time"), errors))
          event.time = *f;
        if (JsonValue m = e.find("method"); !m)
          errors.add(eventAt, "an event needs a \"method\" to call");
        else if (auto s = readString(m, JsonPath(eventAt, "method"), errors))
          event.method = *s;
        // Stays false both for a missing argument and for one that could not be read, as
        // event.argument holds some value either way.
        bool given = false;
        if (JsonValue a = e.find("argument"))
          if (auto arg = readArgument(a, JsonPath(eventAt, "argument"), errors)) {
            event.argument = std::move(*arg);
            given = true;
          }
        clip.events.push_back(std::move(event));
        argumentGiven.push_back(given);
      }
  }
}

// "states[1].clip.events[0].time: ..." from the animation module -> ("/states/1/clip/events/0/time", "...").
std::pair<std::string, std::string> splitModuleMessage(const std::string& line) {
  // A line without ": " is all message: its path stays empty, and the caller then reports it at
  // the controller itself.
  const size_t colon = line.find(": ");
  const std::string where = colon == std::string::npos ? std::string() : line.substr(0, colon);
  const std::string what = colon == std::string::npos ? line : line.substr(colon + 2);
  std::string path;
  std::string segment;
  // Empty segments are dropped because "]." ends a segment twice: in "states[1].clip" the bracket
  // flushes "1" and the dot finds nothing pending.
  auto flush = [&] {
    if (!segment.empty()) path = pointerJoin(path, segment);
    segment.clear();
  };
  for (char c : where) {
    if (c == '.' || c == '[') {
      flush();
    } else if (c == ']') {
      flush();
    } else {
      segment += c;
    }
  }
  flush();
  return {path, what};
}

// Reads flags and states into the controller, keeping a.argumentGiven parallel to
// controller.states. A flag or condition whose value is not a boolean is reported and left out,
// while the rest are still read.
void readController(JsonValue j, const std::string& where, PlanAnimation& a, ErrorList& errors) {
  if (!expectObject(j, where, errors)) return;
  const JsonObject members = j.members();
  checkKeys(members, {"flags", "states"}, where, errors);
  if (JsonValue f = members.find("flags")) {
    const std::string at = pointerJoin(where, "flags");
    if (expectObject(f, at, errors))
      for (const JsonMember& m : f.members())
        if (auto b = readBool(m.value, JsonPath(at, m.key), errors))
          a.controller.flags.push_back(AnimatorFlag{std::string(m.key), *b});
  }
  if (JsonValue s = members.find("states")) {
    const std::string at = pointerJoin(where, "states");
    size_t i = 0;
    if (expectArray(s, at, errors))
      for (JsonValue item : s.items()) {
        const std::string stateAt = pointerJoin(at, i++);
        if (!expectObject(item, stateAt, errors)) continue;
        const JsonObject st = item.members();
        checkKeys(st, {"name", "when", "clip"}, stateAt, errors);
        AnimatorState state;
        std::vector<bool> given;
        if (JsonValue n = st.find("name"))
          if (auto str = readString(n, JsonPath(stateAt, "name"), errors)) state.name = *str;
        if (JsonValue w = st.find("when")) {
          const std::string whenAt = pointerJoin(stateAt, "when");
          if (expectObject(w, whenAt, errors))
            for (const JsonMember& m : w.members())
              if (auto b = readBool(m.value, JsonPath(whenAt, m.key), errors))
                state.conditions.push_back(AnimatorCondition{std::string(m.key), *b});
        }
        if (JsonValue c = st.find("clip")) readClip(c, pointerJoin(stateAt, "clip"), state.clip, given, errors);
        // The clip takes its state's name, since "name" is not among the keys a clip accepts. This
        // has to happen before the state is moved away below.
        state.clip.name = state.name;
        a.controller.states.push_back(std::move(state));
        // Added for a state without a clip too, as an empty list, so that the index of a state
        // finds its own events' entries.
        a.argumentGiven.push_back(std::move(given));
      }
  }
}

// Follows an animation track's path through the plan, as the animator will at run time.
const PlanObject* followTrackPath(const PlanObject& root, std::string_view path) {
  // For "2/Hand" the first round takes children[2] and sets pos to 2, and the second looks for a
  // child named "Hand" and stops for want of a slash. An empty path skips the loop and gives the
  // root; a failed step leaves current null, which ends the walk.
  const PlanObject* current = &root;
  size_t pos = 0;
  while (current && pos < path.size()) {
    const size_t slash = path.find('/', pos);
    const std::string_view part = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    const PlanObject* next = nullptr;
    bool digits = !part.empty();
    for (char c : part) digits = digits && c >= '0' && c <= '9';
    if (digits) {
      size_t index = 0;
      // Growth stops past 100000000, so a long run of digits cannot wrap round to a small index
      // that happens to exist.
      for (char c : part) index = index > 100000000 ? index : index * 10 + size_t(c - '0');
      if (index < current->children.size()) next = current->children[index].get();
    } else {
      // The first child of that name wins, even when a later one of the same name has the children
      // the rest of the path needs.
      for (auto& ch : current->children)
        if (ch->name == part) {
          next = ch.get();
          break;
        }
    }
    current = next;
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return current;
}

// Tests the type held, not its value: as() gives a pointer, so false, 0 or an empty string still
// count as arguments. given is asked separately because an event without an argument carries a
// FieldValue all the same.
bool argumentFits(MethodArg arg, const FieldValue& v, bool given) {
  switch (arg) {
    case MethodArg::None: return true;  // an argument it does not take is ignored
    case MethodArg::Int: return given && v.as<int32_t>();
    // A JSON 3 was read as an int32_t, so a method taking a float has to accept both types.
    case MethodArg::Float: return given && (v.as<float>() || v.as<int32_t>());
    case MethodArg::String: return given && v.as<std::string>();
    case MethodArg::Bool: return given && v.as<bool>();
    case MethodArg::Object: return false;  // an event cannot name an object
  }
  return false;
}

const char* methodArgName(MethodArg arg) {
  switch (arg) {
    case MethodArg::None: return "no argument";
    case MethodArg::Int: return "an int";
    case MethodArg::Float: return "a float";
    case MethodArg::String: return "a string";
    case MethodArg::Bool: return "a bool";
    case MethodArg::Object: return "an object";
  }
  return "?";
}

// Checks the animators on one object, then does the same for its children. A controller used by
// several objects is checked against each of them, because a path or method found on one may be
// missing on another; errors are therefore placed at the component's controller field and name the
// track or event in their text.
void checkTree(const PlanObject& o, const std::string& animatorType, const ScenePlan& plan,
               const std::function<bool(std::string_view)>& known, ErrorList& errors) {
  for (auto& c : o.components) {
    if (c.tainted || !c.type->isA(animatorType)) continue;
    const PlanField* field = nullptr;
    for (auto& f : c.fields)
      if (f.info->name == "controller") field = &f;
    const std::string* name = field ? field->value.plain.as<std::string>() : nullptr;
    // An animator that names no controller has nothing to check.
    if (!name || name->empty()) continue;
    const PlanAnimation* anim = nullptr;
    for (auto& a : plan.animations)
      if (a.name == *name) anim = &a;
    if (!anim) {
      // A name the plan lacks is accepted if known vouches for it, but its tracks and events are
      // not checked against this object. With no known function given, the plan is the only source
      // of names.
      if (!known || !known(*name)) errors.add(field->where, "no animation controller " + inQuotes(*name));
      continue;
    }
    for (size_t s = 0; s < anim->controller.states.size(); ++s) {
      const AnimatorState& state = anim->controller.states[s];
      const std::string stateAt = pointerJoin(pointerJoin(anim->where, "states"), s);
      for (size_t t = 0; t < state.clip.tracks.size(); ++t) {
        const std::string& path = state.clip.tracks[t].path;
        if (!followTrackPath(o, path))
          errors.add(field->where, "the track path " + inQuotes(path) + " of " + pointerJoin(pointerJoin(pointerJoin(stateAt, "clip"), "tracks"), t) +
                                       " leads to nothing under " + inQuotes(o.name));
      }
      for (size_t e = 0; e < state.clip.events.size(); ++e) {
        const AnimationEvent& ev = state.clip.events[e];
        // The bounds are tested at both levels, so a state or event without an entry counts as
        // having no argument.
        const bool given = s < anim->argumentGiven.size() && e < anim->argumentGiven[s].size() && anim->argumentGiven[s][e];
        const std::string eventAt = pointerJoin(pointerJoin(pointerJoin(stateAt, "clip"), "events"), e);
        bool any = false;
        // Looks at every component on the object, the animator included. Several may have a method
        // of this name, and the argument must fit each one: an int event reaching one method that
        // takes an int and another that takes a string gives an error for the second.
        for (auto& other : o.components) {
          const MethodInfo* m = other.type->method(ev.method);
          if (!m) continue;
          any = true;
          if (!argumentFits(m->arg, ev.argument, given))
            errors.add(field->where, "the event " + eventAt + " calls " + other.type->name + "." + ev.method +
                                         ", which takes " + methodArgName(m->arg));
        }
        if (!any)
          errors.add(field->where, "the event " + eventAt + " calls " + inQuotes(ev.method) + ", which no component on " +
                                       inQuotes(o.name) + " has");
      }
    }
  }
  for (auto& ch : o.children) checkTree(*ch, animatorType, plan, known, errors);
}

}  // namespace

void readAnimations(JsonValue j, const std::string& where, ScenePlan& plan, ErrorList& errors) {
  if (!j.isObject()) {
    errors.add(where, "expected an object of animation controllers by name" + got(j));
    return;
  }
  for (const JsonMember& m : j.members()) {
    PlanAnimation a;
    a.name = std::string(m.key);
    a.where = pointerJoin(where, m.key);
    // Errors from earlier controllers may already be in the list, so growth since this point is
    // what tells whether this one was read cleanly.
    const size_t before = errors.size();
    readController(m.value, a.where, a, errors);
    // Validation waits for a clean read, as defaults standing in for unreadable values would draw
    // further, misleading complaints.
    if (errors.size() == before)
      for (const std::string& line : validateController(a.controller)) {
        auto [path, what] = splitModuleMessage(line);
        // The path is empty or starts with its own slash, so plain joining is enough:
        // "/states/1/clip" goes straight after the controller's place.
        errors.add(a.where + path, what);
      }
    // Kept even with errors, so that checkTree() finds the name and does not also report the
    // controller as missing.
    plan.animations.push_back(std::move(a));
  }
}

void checkAnimators(const ScenePlan& plan, const TypeRegistry& registry,
                    const std::function<bool(std::string_view)>& known, ErrorList& errors) {
  const TypeInfo* animator = registry.of<Animator>();
  // Without a registered Animator type there is no type name to match components against, so the
  // trees are not walked.
  if (!animator) return;
  for (auto& r : plan.roots) checkTree(*r, animator->name, plan, known, errors);
}

}  // namespace eng::content
