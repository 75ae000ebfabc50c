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

}  // namespace
