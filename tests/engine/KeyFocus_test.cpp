// The keyboard focus: reading order, arrows, Enter and Space as a tap, pop-ups and scroll views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/KeyFocus.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "support/TestGame.h"

using namespace engine;
using Key = Input::Key;

namespace {

Node& box(Node& parent, const std::string& name, Vec2 pos, Vec2 size = {100, 60}) {
    Node& n = parent.createChild(name);
    n.setLocalPosition(pos);
    n.setSize(size);
    n.addComponent<Image>();
    return n;
}

Button& button(Node& parent, const std::string& name, Vec2 pos, std::vector<std::string>& pressed) {
    auto& b = box(parent, name, pos).addComponent<Button>();
    b.addListener([&pressed, name] { pressed.push_back(name); });
    return b;
}

std::string focusedName(TestGame& g) {
    Node* f = g.engine().keyFocus().focused();
    return f && g.engine().keyFocus().ringVisible() ? f->name() : "";
}

// Three buttons in a row at the top, two below: a grid to walk.
struct Grid {
    std::vector<std::string> pressed;
    explicit Grid(TestGame& g) {
        Node& r = g.sceneRoot();
        button(r, "c", {200, 100}, pressed);  // made out of order: reading order is by place
        button(r, "a", {-200, 100}, pressed);
        button(r, "b", {0, 104}, pressed);    // a little off the row still counts as in it
        button(r, "d", {-200, -100}, pressed);
        button(r, "e", {200, -100}, pressed);
    }
};

TEST(KeyFocus, TabWalksInReadingOrderAndWrapsShiftTabWalksBack) {
    TestGame g;
    Grid grid(g);
    EXPECT_FALSE(g.engine().keyFocus().ringVisible());  // nothing shows before a key
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        g.key(Key::Tab);
        seen.push_back(focusedName(g));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d", "e", "a"}));
    g.key(Key::BackTab);
    EXPECT_EQ(focusedName(g), "e");
    EXPECT_TRUE(grid.pressed.empty());  // moving presses nothing
}

TEST(KeyFocus, AControlSwitchedOffWhereItStandsPassesTheFocusToItsNearestNeighbour) {
    TestGame g;
    Grid grid(g);
    for (int i = 0; i < 5; ++i) g.key(Key::Tab);
    ASSERT_EQ(focusedName(g), "e");
    g.sceneRoot().findDeep("e")->getComponent<Button>()->interactable = false;
    g.frame();
    EXPECT_EQ(focusedName(g), "c");  // the nearest, not "a", the first in reading order
}

TEST(KeyFocus, ArrowsGoToTheNearestControlThatWay) {
    TestGame g;
    Grid grid(g);
    g.key(Key::Right);  // the first key shows the ring on the first control
    EXPECT_EQ(focusedName(g), "a");
    struct Step { Key key; const char* to; };
    const Step steps[] = {{Key::Right, "b"}, {Key::Right, "c"}, {Key::Right, "c"}, {Key::Down, "e"},
                          {Key::Left, "d"}, {Key::Up, "a"}, {Key::Up, "a"}};
    for (const Step& s : steps) {
        g.key(s.key);
        EXPECT_EQ(focusedName(g), s.to);
    }
}

TEST(KeyFocus, EnterAndSpacePressTheFocusedControlOnlyWhileTheRingShows) {
    TestGame g;
    Grid grid(g);
    g.key(Key::Enter);  // no ring yet: Enter presses nothing
    g.key(Key::Space);
    EXPECT_TRUE(grid.pressed.empty());
    g.key(Key::Tab);
    g.key(Key::Tab);
    g.key(Key::Enter);
    g.key(Key::Space);
    EXPECT_EQ(grid.pressed, (std::vector<std::string>{"b", "b"}));
    // The pointer hides the ring; Enter then does nothing until a navigation key brings it back.
    g.tap(*g.find("d"));
    EXPECT_FALSE(g.engine().keyFocus().ringVisible());
    g.key(Key::Enter);
    EXPECT_EQ(grid.pressed, (std::vector<std::string>{"b", "b", "d"}));
}

TEST(KeyFocus, AKeyAScreenTookIsNotUsedAgain) {
    struct TakesEnter : Component {
        int taken = 0;
        void update() override {
            if (engine::app().input().takeKey(Key::Enter)) ++taken;
        }
    };
    TestGame g;
    Grid grid(g);
    auto& t = g.sceneRoot().addComponent<TakesEnter>();
    g.key(Key::Tab);
    g.key(Key::Enter);
    EXPECT_EQ(t.taken, 1);
    EXPECT_TRUE(grid.pressed.empty());
}

TEST(KeyFocus, APopUpOverTheScreenTakesTheFocusAndGivesItBack) {
    TestGame g;
    Grid grid(g);
    g.key(Key::Tab);
    g.key(Key::Tab);  // on "b"
    // A pop-up: a full-screen blocker with two buttons of its own.
    Node& popup = box(g.sceneRoot(), "popup", {0, 0}, {1280, 720});
    button(popup, "ok", {-100, 0}, grid.pressed);
    button(popup, "cancel", {100, 0}, grid.pressed);
    g.frame();
    EXPECT_EQ(focusedName(g), "ok");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        g.key(Key::Tab);
        seen.push_back(focusedName(g));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"cancel", "ok", "cancel"}));  // the screen below is out of reach
    g.key(Key::Enter);
    EXPECT_EQ(grid.pressed, (std::vector<std::string>{"cancel"}));
    // The pop-up closes: the focus comes back to the control nearest to where it was.
    popup.destroy();
    g.frame();
    g.frame();
    EXPECT_EQ(focusedName(g), "b");
}

TEST(KeyFocus, ATextFieldTakesTypingAndItsEnterOnly) {
    TestGame g;
    std::vector<std::string> pressed;
    Node& fieldNode = box(g.sceneRoot(), "name", {0, 100}, {300, 60});
    auto& field = fieldNode.addComponent<InputField>();
    std::vector<std::string> ended;
    field.onEndEdit([&](const std::string& t) { ended.push_back(t); });
    button(g.sceneRoot(), "save", {0, -100}, pressed);
    g.key(Key::Tab);
    EXPECT_EQ(focusedName(g), "name");
    g.key(Key::Enter);  // presses the field: it takes the typing
    ASSERT_TRUE(field.focused());
    g.engine().input().textInput("Ana ");
    g.engine().input().keyPress(Key::Space);  // the space key also types: it presses nothing
    g.engine().input().keyChar('b');
    g.key(Key::Down);  // arrows do not move the focus out of a field being typed in
    EXPECT_TRUE(field.focused());
    g.key(Key::Enter);  // ends the edit, and only that
    EXPECT_EQ(ended, (std::vector<std::string>{"Ana "}));
    EXPECT_FALSE(field.focused());
    EXPECT_TRUE(pressed.empty());
    g.key(Key::Tab);
    g.key(Key::Enter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"save"}));
}

TEST(KeyFocus, ASliderMovesWithLeftAndRight) {
    TestGame g;
    Node& n = box(g.sceneRoot(), "slider", {0, 0}, {400, 40});
    auto& s = n.addComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 4;
    s.wholeNumbers = true;
    s.setValue(2);
    g.key(Key::Tab);
    g.key(Key::Right);
    g.key(Key::Right);
    g.key(Key::Right);
    EXPECT_EQ(s.value(), 4);
    g.key(Key::Left);
    EXPECT_EQ(s.value(), 3);
    EXPECT_EQ(focusedName(g), "slider");
}

TEST(KeyFocus, ControlsScrolledOutOfViewAreReachedAndScrolledIn) {
    TestGame g;
    std::vector<std::string> pressed;
    Node& view = box(g.sceneRoot(), "view", {0, 0}, {300, 200});
    Node& content = view.createChild("content");
    content.setSize({300, 600});
    auto& sv = view.addComponent<ScrollView>();
    sv.setContent(content);
    sv.setNormalizedPosition(0);
    for (int i = 0; i < 5; ++i) button(content, "row" + std::to_string(i), {0, 240.0f - 120 * i}, pressed);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        g.key(Key::Tab);
        seen.push_back(focusedName(g));
        Node* f = g.engine().keyFocus().focused();
        ASSERT_TRUE(f);
        EXPECT_TRUE(view.worldRect().contains(f->worldRect().center())) << f->name();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"row0", "row1", "row2", "row3", "row4"}));
    g.key(Key::Enter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"row4"}));
}

TEST(KeyFocus, ShortcutKeysAreTakenOnceAndNeverWhileTyping) {
    TestGame g;
    Input& in = g.engine().input();
    in.keyChar('K');
    in.keyChar('7');
    in.keyChar('#');  // not a shortcut key
    g.engine().step(0);
    EXPECT_TRUE(in.charPressed('k'));
    EXPECT_TRUE(in.takeChar('k'));
    EXPECT_FALSE(in.takeChar('k'));
    EXPECT_TRUE(in.takeChar('7'));
    Node& fieldNode = box(g.sceneRoot(), "name", {0, 0}, {300, 60});
    in.focus(&fieldNode.addComponent<InputField>());
    in.keyChar('k');
    g.engine().step(0);
    EXPECT_FALSE(in.charPressed('k'));
}

}  // namespace
