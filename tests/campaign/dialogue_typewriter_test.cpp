/*
 * Steps a typewriter service and a dialogue box through fixed frames and compares the text they
 * leave behind. Sentences enter either straight through TextWriter::AddWriter_Static or through a
 * press on the box, and appear in the scene's one message text as frames pass. Because that text
 * is shared, a new writer can meet one still typing. The service is found through the static
 * TextWriter::instance, whose list shows when a writer has been let go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/text_writer.h"
#include "campaign/ui_assistant.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/utf16_units.h"

namespace game {
namespace {

// A scene with the typewriter service, a text to type into and a dialogue box with a talking
// source, stepped at frames whose length is exact in binary so reveal times are exact.
class DialogueTypewriterTest : public ::testing::Test {
 protected:
  // Wires the box completely before the first frame is run, so a test begins with a scene that has
  // already been through one frame. The log is emptied first, since a line left by an earlier test
  // would satisfy a later search for it.
  void SetUp() override {
    engine::Log::clear();
    auto& scene = engine_.scenes().replaceWithEmpty("dialogue");
    root_ = &scene.createRoot("Dialogue");
    root_->addComponent<TextWriter>();
    engine::GameObject& textObject = root_->addChild("Message");
    textObject.addComponent<engine::RectTransform>();
    text_ = &textObject.addComponent<engine::Text>();
    source_ = &root_->addComponent<engine::AudioSource>();
    talk_ = engine::AudioClip::create("talk", 100, 1, std::vector<float>(1000, 0.1f));
    box_ = &root_->addComponent<UI_Assistant>();
    box_->messageText = text_;
    box_->talkingAudioSource = source_;
    box_->TheseAudioClips = {talk_};
    source_->setClip(talk_);
    engine_.frame(kFrame);
  }

  void step(int frames = 1) {
    for (int f = 0; f < frames; ++f) {
      engine_.frame(kFrame);
    }
  }

  static constexpr double kFrame = 0.125;
  engine::Engine engine_;
  engine::GameObject* root_ = nullptr;
  engine::Text* text_ = nullptr;
  engine::AudioSource* source_ = nullptr;
  UI_Assistant* box_ = nullptr;
  std::shared_ptr<const engine::AudioClip> talk_;
};

// The first character is due at once and each further one 0.25 s later, so from the second on,
// character n appears on step 2(n - 1): the tenth on step 18. The three steps after that show that
// a finished writer neither changes the text nor calls back again.
TEST_F(DialogueTypewriterTest, RevealsOneCharacterPerIntervalAndCompletesOnce) {
  int completions = 0;
  auto writer = TextWriter::AddWriter_Static(text_, "abcdefghij", 0.25f, false, false,
                                             [&] { ++completions; });
  ASSERT_NE(writer, nullptr);
  std::vector<std::string> seen;
  for (int f = 0; f < 21; ++f) {
    step();
    seen.push_back(text_->text());
  }
  // First character on the first step, then one more every 0.25 s (two frames).
  const std::vector<std::string> expected = {
      "a",        "ab",        "ab",        "abc",        "abc",        "abcd",       "abcd",
      "abcde",    "abcde",     "abcdef",    "abcdef",     "abcdefg",    "abcdefg",    "abcdefgh",
      "abcdefgh", "abcdefghi", "abcdefghi", "abcdefghij", "abcdefghij", "abcdefghij", "abcdefghij"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(writer->IsActive());
  EXPECT_TRUE(TextWriter::instance->textWriterSingleList.empty());
}

TEST_F(DialogueTypewriterTest, ALongFrameRevealsSeveralCharactersAndAnEmptySentenceEndsAtOnce) {
  // Characters are due at 0, 0.05 and 0.10 s, all inside the first 0.125 s frame; the fourth, due
  // at 0.15 s, has to wait.
  auto writer = TextWriter::AddWriter_Static(text_, "abcdef", 0.05f, false, false, nullptr);
  step();
  EXPECT_EQ(text_->text(), "abc");
  text_->setText("stale");
  int completions = 0;
  // The last flag drops the writer still busy with "abcdef", leaving the text to the empty
  // sentence. That one has nothing to reveal, yet it must clear the stale text, call back once and
  // leave the list.
  TextWriter::AddWriter_Static(text_, "", 0.02f, true, true, [&] { ++completions; });
  step();
  EXPECT_EQ(text_->text(), "");
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(TextWriter::instance->textWriterSingleList.empty());
}

TEST_F(DialogueTypewriterTest, TheInvisibleRestKeepsTheWholeSentenceLaidOut) {
  TextWriter::AddWriter_Static(text_, "Hey", 0.25f, true, false, nullptr);
  std::vector<std::string> seen;
  for (int f = 0; f < 5; ++f) {
    step();
    seen.push_back(text_->text());
  }
  // The tag's last two digits are a zero alpha. The third character comes on step 4 and takes the
  // tag away, so the finished text is plain.
  EXPECT_EQ(seen, (std::vector<std::string>{"H<color=#00000000>ey</color>",
                                            "He<color=#00000000>y</color>",
                                            "He<color=#00000000>y</color>", "Hey", "Hey"}));
}

TEST_F(DialogueTypewriterTest, CharactersAreCountedInUtf16Units) {
  // "é" is one unit in two bytes; the emoji is two units in four bytes.
  const std::string sentence = "\xC3\xA9\xF0\x9F\x98\x80!";
  EXPECT_EQ(engine::utf16Length(sentence), 4u);
  EXPECT_EQ(engine::utf8PrefixBytes(sentence, 1), 2u);
  EXPECT_EQ(engine::utf8PrefixBytes(sentence, 2), 2u);  // half an emoji is left out
  EXPECT_EQ(engine::utf8PrefixBytes(sentence, 3), 6u);
  EXPECT_EQ(engine::utf16Length("\xFF\x41"), 2u);  // a broken byte counts as one unit

  int completions = 0;
  TextWriter::AddWriter_Static(text_, sentence, 0.25f, false, false, [&] { ++completions; });
  std::vector<std::string> seen;
  for (int f = 0; f < 8; ++f) {
    step();
    seen.push_back(text_->text());
  }
  // Units come due on steps 1, 2, 4 and 6. After step 3 two units are out, but the second is half
  // of the emoji, so the letter stands alone; after step 5 the pair is whole, and after step 7 the
  // exclamation mark has joined.
  EXPECT_EQ(seen.front(), "\xC3\xA9");
  EXPECT_EQ(seen[2], "\xC3\xA9");
  EXPECT_EQ(seen[4], "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(seen[6], sentence);
  EXPECT_EQ(completions, 1);
}

TEST_F(DialogueTypewriterTest, ReplacingAnAnimationDropsTheOldOneWithoutItsCallback) {
  int oldCompletions = 0;
  int newCompletions = 0;
  auto old = TextWriter::AddWriter_Static(text_, "old sentence", 0.25f, false, false,
                                          [&] { ++oldCompletions; });
  step(2);
  TextWriter::AddWriter_Static(text_, "new", 0.25f, false, true, [&] { ++newCompletions; });
  ASSERT_EQ(TextWriter::instance->textWriterSingleList.size(), 1u);
  step(10);
  EXPECT_EQ(text_->text(), "new");
  EXPECT_EQ(oldCompletions, 0);
  EXPECT_EQ(newCompletions, 1);
  // IsActive follows the writer's own progress, so it stays true for a dropped writer and can't
  // tell a caller whether the service still drives it.
  EXPECT_TRUE(old->IsActive());  // removed where it stood, never completed
}

TEST_F(DialogueTypewriterTest, WithoutTheServiceNothingIsAnimated) {
  engine::Destroy(*root_->getComponent<TextWriter>());
  step();
  EXPECT_EQ(TextWriter::instance, nullptr);
  EXPECT_EQ(TextWriter::AddWriter_Static(text_, "abc", 0.25f, false, false, nullptr), nullptr);
  box_->messageArray = {"one"};
  box_->OnbuttonClick();  // no crash, nothing typed
  step(4);
  EXPECT_EQ(text_->text(), "");
}

TEST_F(DialogueTypewriterTest, APressCompletesTheSentenceAndTheNextPressStartsTheNext) {
  box_->messageArray = {"First line.", "Second.", "Last."};
  box_->OnbuttonClick();
  EXPECT_TRUE(engine::Log::contains("here"));
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(box_->i, 1);
  // The box types a character every 0.02 s, so one frame shows those due from 0 to 0.12 s: seven
  // of eleven, "First l". The next press needs the sentence to be unfinished like this.
  step();
  EXPECT_EQ(text_->text().rfind("First", 0), 0u);
  EXPECT_NE(text_->text(), "First line.");

  box_->OnbuttonClick();  // completes, does not advance
  EXPECT_EQ(text_->text(), "First line.");
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(box_->i, 1);
  EXPECT_TRUE(TextWriter::instance->textWriterSingleList.empty());

  box_->OnbuttonClick();
  step(8);  // 7 characters at 0.02 s are typed within the first frame of 0.125 s
  EXPECT_EQ(text_->text(), "Second.");
  EXPECT_FALSE(source_->isPlaying());  // the sound stops with the sentence
  EXPECT_EQ(box_->i, 2);
}

TEST_F(DialogueTypewriterTest, AfterTheLastSentenceTheBoxStartsAgainFromTheFirst) {
  box_->messageArray = {"A.", "B."};
  const std::vector<std::string> expected = {"A.", "B.", "A.", "B."};
  std::vector<std::string> seen;
  std::vector<int> next;
  for (std::size_t n = 0; n < expected.size(); ++n) {
    // Two characters fit in one frame, so each sentence is finished before the next press. A
    // longer one would make that press complete it instead of moving on.
    box_->OnbuttonClick();
    step();
    seen.push_back(text_->text());
    next.push_back(box_->i);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(next, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(DialogueTypewriterTest, ABoxWithoutSentencesOrSoundsDoesNothingHarmful) {
  box_->OnbuttonClick();
  EXPECT_FALSE(source_->isPlaying());
  box_->TheseAudioClips.clear();
  box_->messageArray = {"One.", "Two."};
  box_->OnbuttonClick();  // no sound to draw: the current one is kept
  EXPECT_EQ(source_->clip(), talk_);
  step();
  EXPECT_EQ(text_->text(), "One.");
}

}  // namespace
}  // namespace game
