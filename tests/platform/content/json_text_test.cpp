// The scene reader reads JSON straight from the file's text: it must accept exactly the
// texts the JSON library accepts, say what the library says about the rest, and read each
// value as the library would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content_test_types.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/scene.h"

using namespace eng;

namespace {

// `value` as the Title of an Everything, so that a sound value makes a sound file.
std::string withTitle(const std::string& value) {
  // The value is pasted in as it stands, so a broken one makes the whole text malformed, while a
  // number is still sound JSON whatever the Title field makes of it.
  return R"({"objects": [{"components": [{"type": "Everything", "fields": {"Title": )" + value + "}}]}]}";
}

std::vector<std::string> grammarCases() {
  // Texts holding a NUL byte are given their length, since a plain literal would be cut at the
  // NUL. A whole byte order mark (EF BB BF) is skipped by the library; a partial one is an error.
  std::vector<std::string> texts = {
      "", " ", "{}", "[]", "{", "}", "{}}", "{} x", "{}\n\t\r ", "\xEF\xBB\xBF{}", "\xEF\xBB{}", "\xEF{}",
      // The library takes a NUL byte where a token would start for the end of the text.
      std::string("{}\0 x", 5), std::string("{\"a\": \0}", 8),
      R"({"a" 1})", R"({"a": 1,})", R"({"a": 1 "b": 2})", R"({1: 2})", R"({"a": [1, 2,]})", R"({"a": [,1]})",
      R"({"a": tru})", R"({"a": truex})", R"({"a": nul})", R"({"a": null})", R"({"a": False})",
      std::string("{\"a\": 1}\0", 9), std::string("{\"a\"\0: 1}", 9)};
  // The long integers sit on either side of the 64-bit limits, where the library turns from
  // integers to doubles. 1e400 overflows a double and is refused, while 1e-400 merely underflows.
  for (const char* number : {"0", "-0", "01", "-", "-a", "1.", ".5", "1.5", "1e", "1e+", "1E-2", "1e5", "-1.25e+3",
                             "1e400", "-1e400", "1e-400", "18446744073709551615", "18446744073709551616",
                             "-9223372036854775808", "-9223372036854775809", "1x", "+1", "0x10", "1.e3"})
    texts.push_back(withTitle(number));
  // Covers surrogate escapes, paired and alone, then raw UTF-8: C0 80 and E0 80 80 are overlong,
  // ED A0 80 encodes a surrogate, and F4 90 80 80 lies past U+10FFFF.
  for (const char* string : {R"("plain")", R"("\"\\\/\b\f\n\r\t")", R"("\u00e9\u20AC")", R"("\ud83d\ude00")",
                             R"("\ud83d")", R"("\ud83dx")", R"("\ud83d\u0041")", R"("\ude00")", R"("\u12")",
                             R"("\u12G4")", R"("\x")", R"("\)", "\"tab\there\"", "\"line\nbreak\"", R"("open)",
                             "\"\xC3\xA9\"", "\"\xC0\x80\"", "\"\xC3\"", "\"\xE2\x82\xAC\"", "\"\xE0\x80\x80\"",
                             "\"\xED\xA0\x80\"", "\"\xF0\x9F\x98\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"",
                             "\"\x80\"", "\"\xFF\"", "\"\x7F\""})
    texts.push_back(withTitle(string));
  return texts;
}

std::string printable(const std::string& text) {
  std::string out;
  // Unsigned, so that byte C3 prints as \xC3; a negative char would widen to an int and print as
  // FFFFFFC3.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// Gives the library's complaint about the text, or an empty string if it parses, the same
// convention the caller uses for the reader's own errors.
std::string libraryAccount(const std::string& text) {
  try {
    const nlohmann::json parsed = nlohmann::json::parse(text);
    (void)parsed;
  } catch (const nlohmann::json::exception& e) {
    const std::string what = e.what();
    // Drops the library's bracketed tag: "[json.exception.parse_error.101] parse error at ..."
    // becomes "parse error at ...".
    return what.substr(what.find("] ") + 2);
  }
  return "";
}

}  // namespace

TEST(JsonText, AcceptsWhatTheJsonLibraryAcceptsAndGivesItsAccountOfTheRest) {
  for (const std::string& text : grammarCases()) {
    SCOPED_TRACE(printable(text));
    SceneLoadResult r = checkSceneText(test::registry(), text, "t.json");
    // Stays empty if the file loads or is refused for other reasons: "[]" is sound JSON but no
    // scene. The prefix "malformed JSON: " is 16 characters long, hence the substr that leaves the
    // library's wording.
    std::string malformed;
    if (!r)
      for (const LoadError& e : r.error())
        if (e.message.rfind("malformed JSON: ", 0) == 0) malformed = e.message.substr(16);
    EXPECT_EQ(malformed, libraryAccount(text));
  }
}

TEST(JsonText, ReadsValuesAsTheJsonLibraryDoes) {
  struct Case {
    std::string field, value;  // an Everything field and its JSON
    std::string error;         // the first error's message; none: the value as the library reads it
  };
  // Count takes 3.0 because it is whole, but not 2.5. Speed refuses 1e39 because a float ends near
  // 3.4e38, though a double holds it.
  const std::vector<Case> cases = {
      {"Title", R"("a\"b\\c\/d\u00e9\ud83d\ude00\n")", ""},
      {"Title", R"("\u0000x")", ""},
      {"Title", "\"\xC3\xA9\xF0\x9F\x98\x80\"", ""},
      {"Speed", "1e-400", ""},
      {"Speed", "-0.5e1", ""},
      {"Speed", "0.1", ""},
      {"Speed", "-7", ""},
      {"Speed", "18446744073709551616", ""},
      {"Speed", "1e39", "the number 1e+39 is out of range"},
      {"Count", "3.0", ""},
      {"Count", "-0", ""},
      {"Count", "-2147483648", ""},
      {"Count", "2.5", "expected an integer, got 2.5"},
      {"Count", "-2147483649", "the integer -2147483649 is out of range (32 bits)"},
      {"Count", "18446744073709551615", "the integer 18446744073709551615 is out of range (32 bits)"},
      {"Count", "1e10", "the integer 10000000000.0 is out of range (32 bits)"},
      {"Flag", "0", "expected true or false, got an integer"},
      {"Flag", "0.0", "expected true or false, got a number"},
      {"Offset", "[1, 2, {\"x\": [3]}]", "expected a number, got an object"},
      {"Turn", R"({"quaternion": [0, 0, 0, 2], "quaternion": [0, 0, 0, 1]})", "the key \"quaternion\" is given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + ": " + c.value);
    // The literal ends with the key's opening quote; the closing one comes after c.field.
    const std::string text = R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {")" +
                             c.field + "\": " + c.value + "}}]}]}";
    // A fresh scene for each case, so that roots().front() is the object this case loaded.
    Scene scene(test::registry());
    SceneLoadResult r = loadSceneText(scene, text, "v.json");
    if (!c.error.empty()) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error()[0].message, c.error);
      continue;
    }
    ASSERT_TRUE(r) << formatErrors(r.error());
    auto* e = scene.roots().front()->getComponent<test::Everything>();
    ASSERT_NE(e, nullptr);
    const nlohmann::json library = nlohmann::json::parse(c.value);
    if (c.field == "Title") {
      EXPECT_EQ(e->Title, library.get<std::string>());
    } else if (c.field == "Speed") {
      // The library reads a double, which is then narrowed, so the reader must round the same way
      // to match exactly.
      EXPECT_EQ(e->Speed, float(library.get<double>()));
    } else {
      // Count is what remains here, as the Flag, Offset and Turn cases all expect errors. The
      // sound Count values fit 32 bits, so the cast is defined.
      EXPECT_EQ(e->Count, int32_t(library.get<double>()));
    }
  }
}

TEST(JsonText, KeysWithEscapesAreTheKeysTheySpell) {
  // "\u0053peed" is Speed: given beside Speed it is the same key twice, and the later wins.
  const char* text = R"({"objects": [{"name": "A", "components": [{"type": "Everything",
      "fields": {"Speed": 1, "\u0053peed": 2, "T\u0069tle": "t"}}]}]})";
  Scene scene(test::registry());
  SceneLoadResult r = loadSceneText(scene, text, "k.json");
  ASSERT_FALSE(r);
  ASSERT_EQ(r.error().size(), 1u);
  EXPECT_EQ(r.error()[0].toString(), "k.json: /objects/0/components/0/fields: the key \"Speed\" is given twice");

  // The same keys without the repeat load, each where its spelling says.
  const char* sound = R"({"objects": [{"name": "A", "components": [{"type": "Everything",
      "fields": {"\u0053peed": 2, "T\u0069tle": "t"}}]}]})";
  // This reuses the scene of the refused load, so front() below is the new object as long as that
  // load left none behind.
  ASSERT_TRUE(loadSceneText(scene, sound, "k.json"));
  auto* e = scene.roots().front()->getComponent<test::Everything>();
  EXPECT_EQ(e->Speed, 2.0f);
  EXPECT_EQ(e->Title, "t");
}

TEST(JsonText, EverySeedOfTheFuzzerIsReadWithoutTrouble) {
  // Each seed either loads or is refused with errors; the library agrees on which are JSON
  // (where no limit stopped the reading first).
  const std::filesystem::path seeds = std::filesystem::path(GAME_SOURCE_DIR) / "tests/fuzz/corpus/scene";
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    // Binary mode keeps the seed's bytes unchanged, line ends included, so both readers judge the
    // same text.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    SceneLoadResult r = checkSceneText(test::registry(), text.str(), "seed.json");
    bool malformed = false, limited = false;
    if (!r)
      for (const LoadError& e : r.error()) {
        malformed = malformed || e.message.rfind("malformed JSON", 0) == 0;
        limited = limited || e.message.find("nested deeper than 256") != std::string::npos ||
                  e.message.find("JSON values") != std::string::npos;
      }
    // A limit stops the reader before the end of the text, so it cannot tell whether the rest is
    // JSON, and the comparison would mean nothing.
    if (!limited) {
      EXPECT_EQ(malformed, !nlohmann::json::accept(text.str()));
    }
    ++count;
  }
  // Without this, an empty seed directory would pass with nothing checked.
  EXPECT_GT(count, 0u);
}

TEST(JsonText, ATextIsReadUpToANulByteAfterItsValueAsTheLibraryReadsIt) {
  // The length of 6 keeps the NUL and the junk in the text. The error expected below is about the
  // kind of value, not malformed JSON, which shows that 7 was read as a whole text.
  SceneLoadResult r = checkSceneText(test::registry(), std::string("7\0junk", 6), "n.json");
  ASSERT_FALSE(r);
  ASSERT_EQ(r.error().size(), 1u);
  EXPECT_EQ(r.error()[0].message, "expected an object with \"objects\", got an integer");
  const std::string sound = R"({"objects": [{"name": "A"}]})";
  // The same holds for a sound scene: the five bytes added after it, NUL first, do not spoil it.
  EXPECT_TRUE(checkSceneText(test::registry(), sound + std::string("\0junk", 5), "n.json"));
}
