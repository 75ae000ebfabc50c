#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "support/TestGame.h"

using namespace engine;

namespace {

TEST(Slider, DragsInWholeNumberSteps) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("slider");
    n.setSize({200, 20});
    auto& s = n.addComponent<Slider>();
    s.minValue = 1;
    s.maxValue = 5;
    s.wholeNumbers = true;
    s.setValueWithoutNotify(1);
    std::vector<float> heard;
    s.addListener([&](float v) { heard.push_back(v); });
    game.drag(n, {60, 0}, 4);  // 80% of the way along
    EXPECT_EQ(s.value(), 4);
    for (float v : heard) EXPECT_EQ(v, std::round(v));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 4);
    s.setValue(9);
    EXPECT_EQ(s.value(), 5);
    EXPECT_EQ(s.normalizedValue(), 1);
    size_t before = heard.size();
    s.setValue(5.2f);  // same value after clamping: no notification
    EXPECT_EQ(heard.size(), before);
}

TEST(InputField, TapFocusesTypingEditsEnterEnds) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("name");
    n.addComponent<Image>();
    auto& f = n.addComponent<InputField>();
    f.characterLimit = 4;
    std::vector<std::string> ended;
    f.onEndEdit([&](const std::string& t) { ended.push_back(t); });
    game.engine().input().textInput("ignored");  // not focused yet
    game.frame();
    EXPECT_EQ(f.text(), "");
    game.tap(n);
    EXPECT_TRUE(f.focused());
    game.engine().input().textInput("h\xC3\xA9llo");  // five code points, six bytes
    game.frame();
    EXPECT_EQ(f.text(), "h\xC3\xA9ll");
    game.engine().input().keyBackspace();
    game.engine().input().keyBackspace();
    game.engine().input().keyBackspace();
    game.frame();
    EXPECT_EQ(f.text(), "h");
    game.engine().input().keyEnter();
    game.frame();
    EXPECT_FALSE(f.focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"h"}));
}

TEST(InputField, TappingElsewhereEndsTheEdit) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("field");
    n.addComponent<Image>();
    auto& f = n.addComponent<InputField>();
    Node& other = game.sceneRoot().createChild("other");
    other.setLocalPosition({300, 0, 0});
    other.addComponent<Image>();
    int ends = 0;
    f.onEndEdit([&](const std::string&) { ++ends; });
    game.tap(n);
    game.tap(other);
    EXPECT_FALSE(f.focused());
    EXPECT_EQ(ends, 1);
}

// Ctrl+A selects the whole text of the field being typed in: typing then replaces it and Backspace
// clears it; any other edit, or the end of the edit, drops the selection.
TEST(InputField, SelectAllThenTypingReplacesAndBackspaceClears) {
    struct Case {
        const char* name;
        std::function<void(Input&)> keys;  // after the field holds "Anna" and has the focus
        std::string text;
    };
    const Case cases[] = {
        {"type over the selection", [](Input& in) { in.keySelectAll(); in.textInput("Bo"); }, "Bo"},
        {"backspace clears it", [](Input& in) { in.keySelectAll(); in.keyBackspace(); }, ""},
        {"only the first key replaces", [](Input& in) { in.keySelectAll(); in.textInput("B"); in.textInput("o"); }, "Bo"},
        {"one backspace, then typing appends",
         [](Input& in) { in.keySelectAll(); in.keyBackspace(); in.textInput("x"); in.keyBackspace(); in.textInput("Jo"); }, "Jo"},
        {"no select: typing appends", [](Input& in) { in.textInput("!"); }, "Anna!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        Node& n = game.sceneRoot().createChild("name");
        n.addComponent<Image>();
        auto& f = n.addComponent<InputField>();
        f.setText("Anna");
        game.tap(n);
        ASSERT_TRUE(f.focused());
        c.keys(game.engine().input());
        game.frame();
        EXPECT_EQ(f.text(), c.text);
        EXPECT_FALSE(f.allSelected());
    }
}

// A field whose listener keeps only letters (as the profile's name does): a key it rejects, typed
// over the selection, leaves the text and its selection as they were instead of clearing the text.
TEST(InputField, AKeyTheFieldRejectsLeavesTheSelectedTextAsItWas) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("name");
    n.addComponent<Image>();
    auto& f = n.addComponent<InputField>();
    f.onValueChanged([&f](const std::string& t) {
        std::string letters;
        for (char c : t)
            if (std::isalpha(static_cast<unsigned char>(c))) letters.push_back(c);
        if (letters != t) f.setText(letters);
    });
    f.setText("Anna");
    game.tap(n);
    Input& in = game.engine().input();
    in.keySelectAll();
    in.textInput("_");
    game.frame();
    EXPECT_EQ(f.text(), "Anna");
    EXPECT_TRUE(f.allSelected());
    in.textInput("B_o");  // partly kept: it replaces the selection with what is kept
    game.frame();
    EXPECT_EQ(f.text(), "Bo");
    EXPECT_FALSE(f.allSelected());
}

TEST(InputField, TheSelectionNeedsTheFocusAndTextAndEndsWithTheEdit) {
    TestGame game;
    Node& n = game.sceneRoot().createChild("name");
    n.addComponent<Image>();
    auto& f = n.addComponent<InputField>();
    Input& in = game.engine().input();
    f.setText("Anna");
    f.selectAll();  // not being typed in: nothing to select
    EXPECT_FALSE(f.allSelected());
    game.tap(n);
    in.keySelectAll();
    game.frame();
    EXPECT_TRUE(f.allSelected());
    in.keyEnter();  // the edit ends: a later edit starts unselected
    game.frame();
    EXPECT_FALSE(f.allSelected());
    game.tap(n);
    in.textInput("s");
    game.frame();
    EXPECT_EQ(f.text(), "Annas");
    f.setText("");
    in.keySelectAll();  // an empty field has nothing to select
    game.frame();
    EXPECT_FALSE(f.allSelected());
}

// A 200 x 200 viewport over a 600-high content, scrolled to the top.
struct ScrollFixture {
    TestGame game;
    Node& view = game.sceneRoot().createChild("view");
    ScrollView& sv = makeView(view);
    Node& content = *sv.content();

    static ScrollView& makeView(Node& view) {
        view.setSize({200, 200});
        view.addComponent<Image>();
        auto& sv = view.addComponent<ScrollView>();
        Node& content = view.createChild("content");
        content.setSize({200, 600});
        sv.setContent(content);
        sv.setNormalizedPosition(0);
        return sv;
    }
};

TEST(ScrollView, DragAndWheelStayWithinTheContent) {
    ScrollFixture f;
    auto& [game, view, sv, content] = f;
    EXPECT_NEAR(content.localPosition().y, -200, 1e-3);  // top edges aligned
    game.drag(view, {0, 200}, 4);  // push the content up by 200: halfway
    EXPECT_NEAR(sv.normalizedPosition(), 0.5f, 0.01f);
    game.drag(view, {0, 900}, 4);
    EXPECT_EQ(sv.normalizedPosition(), 1);
    game.engine().input().pointerMove({0, 0});
    game.engine().input().wheel(1);  // wheel up over the view: back towards the top
    game.frame();
    EXPECT_NEAR(sv.normalizedPosition(), 1 - 60.0f / 400, 1e-3);
    sv.setNormalizedPosition(0);
    EXPECT_NEAR(content.localPosition().y, -200, 1e-3);
}

TEST(ScrollView, ContentOutsideTheViewportIsNotHit) {
    ScrollFixture f;
    auto& [game, view, sv, content] = f;
    Node& inside = content.createChild("inside");
    inside.setSize({100, 50});
    inside.setLocalPosition({0, 250, 0});  // near the content's top, within the viewport
    inside.addComponent<Image>();
    Node& below = content.createChild("below");
    below.setSize({100, 50});
    below.setLocalPosition({0, -250, 0});  // scrolled out below the viewport
    below.addComponent<Image>();
    auto& input = game.engine().input();
    EXPECT_EQ(input.hitTest(inside.position().xy()), &inside);
    EXPECT_EQ(input.hitTest(below.position().xy()), nullptr);
    sv.setNormalizedPosition(1);  // scrolled to the bottom: the roles swap
    EXPECT_EQ(input.hitTest(below.position().xy()), &below);
    EXPECT_EQ(input.hitTest(inside.position().xy()), nullptr);
}

TEST(LayoutGroup, CentresTheActiveChildrenInARow) {
    TestGame game;
    Node& row = game.sceneRoot().createChild("row");
    auto& layout = row.addComponent<LayoutGroup>();
    layout.spacing = 10;
    Node& a = row.createChild("a");
    Node& b = row.createChild("b");
    Node& skipped = row.createChild("skipped");
    Node& c = row.createChild("c");
    for (Node* n : {&a, &b, &skipped, &c}) n->setSize({50, 50});
    skipped.ignoreLayout = true;
    skipped.setLocalPosition({999, 0, 0});
    layout.arrange();
    EXPECT_EQ(a.localPosition().x, -60);
    EXPECT_EQ(b.localPosition().x, 0);
    EXPECT_EQ(c.localPosition().x, 60);
    EXPECT_EQ(skipped.localPosition().x, 999);
    b.setActive(false);
    game.frame();  // also kept in order every frame
    EXPECT_EQ(a.localPosition().x, -30);
    EXPECT_EQ(c.localPosition().x, 30);
}

TEST(CanvasGroup, AlphaMultipliesDownTheTree) {
    TestGame game;
    Node& outer = game.sceneRoot().createChild("outer");
    outer.addComponent<CanvasGroup>().alpha = 0.5f;
    Node& inner = outer.createChild("inner");
    auto& g = inner.addComponent<CanvasGroup>();
    g.alpha = 0.5f;
    Node& leaf = inner.createChild("leaf");
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(leaf), 0.25f);
    g.setEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(leaf), 0.5f);
}

TEST(Animator, TriggersRunTheirStateAndAreCounted) {
    TestGame game;
    auto& anim = game.sceneRoot().createChild("a").addComponent<Animator>();
    int opened = 0;
    anim.addState("open", [&] { ++opened; });
    anim.setTrigger("open");
    anim.setTrigger("unknown");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(anim.triggerCount("unknown"), 1);
    EXPECT_EQ(anim.lastTrigger(), "unknown");
}

}  // namespace
