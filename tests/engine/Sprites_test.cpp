#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Sprites.h"

using namespace engine;

namespace {

// Registering a known name again sets its size and adds nothing; names list in order whatever
// order they came in; a run-time picture's name goes with the picture.
TEST(Sprites, ANameIsKnownOnceAndListedInOrder) {
    SpriteRegistry reg;
    reg.add("table_felt", {1280, 720});
    reg.add(std::string_view("btn_knock"), {120, 60});
    reg.add("avatar_3");
    reg.add("table_felt", {640, 360});
    EXPECT_EQ(reg.names(), (std::vector<std::string>{"avatar_3", "btn_knock", "table_felt"}));
    EXPECT_EQ(reg.size("table_felt"), (Vec2{640, 360}));
    EXPECT_EQ(reg.size(std::string("avatar_3")), (Vec2{100, 100}));
    EXPECT_EQ(reg.size("missing"), (Vec2{0, 0}));
    EXPECT_FALSE(reg.has("table"));  // a prefix of a name is not that name

    Picture pic;
    pic.width = 4;
    pic.height = 2;
    pic.rgba.assign(4 * 2 * 4, 255);
    reg.addPicture("download_1", std::make_shared<const Picture>(pic));
    EXPECT_EQ(reg.size("download_1"), (Vec2{4, 2}));
    reg.removePicture("download_1");
    EXPECT_FALSE(reg.has("download_1"));
    reg.removePicture("table_felt");  // not a picture: the name stays
    EXPECT_TRUE(reg.has("table_felt"));
}

// A fixed list needs registering again only after a known name's size changed or a name went;
// new names and sizes set to what they were already leave it current.
TEST(Sprites, ARegisteredListStaysCurrentUntilAKnownNameChanges) {
    SpriteRegistry reg;
    const int list = 0, other = 0;
    EXPECT_FALSE(reg.registeredUnchanged(&list));
    reg.add("felt", {1280, 720});
    reg.noteRegistered(&list);
    EXPECT_TRUE(reg.registeredUnchanged(&list));
    EXPECT_FALSE(reg.registeredUnchanged(&other));
    reg.add("new_name", {10, 10});
    reg.add("felt", {1280, 720});
    EXPECT_TRUE(reg.registeredUnchanged(&list));
    reg.add("felt", {640, 360});
    EXPECT_FALSE(reg.registeredUnchanged(&list));
    reg.noteRegistered(&list);
    EXPECT_TRUE(reg.registeredUnchanged(&list));

    Picture pic;
    pic.width = 4;
    pic.height = 2;
    pic.rgba.assign(4 * 2 * 4, 255);
    reg.addPicture("download_1", std::make_shared<const Picture>(pic));  // a new name
    EXPECT_TRUE(reg.registeredUnchanged(&list));
    reg.addPicture("felt", std::make_shared<const Picture>(pic));  // a known name resized
    EXPECT_FALSE(reg.registeredUnchanged(&list));
    reg.noteRegistered(&list);
    reg.removePicture("download_1");
    EXPECT_FALSE(reg.registeredUnchanged(&list));
}

// However often a fixed list is added, its names end up as a full pass would leave them: a
// resized name is set back when the list resizes, kept when it does not, and a removed one returns.
TEST(Sprites, AFixedListAddedAgainLeavesWhatAFullPassWould) {
    struct Entry {
        const char* name;
        Vec2 size;
    };
    static const Entry sized[] = {{"felt", {1280, 720}}, {"deck", {80, 110}}};
    static const Entry kept[] = {{"photo", {7, 7}}};
    SpriteRegistry reg;
    reg.addFixedList(sized, true);
    reg.addFixedList(sized, true);
    EXPECT_EQ(reg.size("deck"), (Vec2{80, 110}));
    reg.add("felt", {640, 360});
    reg.addFixedList(sized, true);
    EXPECT_EQ(reg.size("felt"), (Vec2{1280, 720}));

    Picture pic;
    pic.width = 4;
    pic.height = 2;
    pic.rgba.assign(4 * 2 * 4, 255);
    reg.addPicture("photo", std::make_shared<const Picture>(pic));
    reg.addFixedList(kept, false);
    EXPECT_EQ(reg.size("photo"), (Vec2{4, 2}));
    reg.removePicture("photo");
    reg.addFixedList(kept, false);
    EXPECT_EQ(reg.size("photo"), (Vec2{7, 7}));
}

}  // namespace
