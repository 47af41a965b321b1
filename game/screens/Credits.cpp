/*
 * Plays two fixed tables into a script list: one holds the section titles with their counts, the
 * other a flat run of names. FillCredits takes the names for each section from one running
 * pointer, so the counts and the names must agree. Each step is a script call, and the first one
 * that fails ends the walk.
 */
#include "game/screens/Credits.h"

#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptHolder.h"

#include <luabind/object.hpp>

namespace {

// A title and how many names it takes from the flat list.
struct Section {
    const char* title;
    int entries;
};

// The counts add up to 49, which leaves entries[49] for the closing line. Adding or removing a
// name means changing its section's count too; otherwise all later names shift to the wrong
// titles, and a sum that is too high reads past the end.
const Section sections[] = {
    { "Executive Producer", 1 },
    { "Development Manager", 1 },
    { "Game Design", 2 },
    { "Additional Game Design", 1 },
    { "Art Director", 1 },
    { "Artists", 9 },
    { "3D Modeling", 3 },
    { "Animations", 3 },
    { "Technical Director", 1 },
    { "Programming", 4 },
    { "Sound Design", 3 },
    { "Storyline", 1 },
    { "Editing", 1 },
    { "QA Lead", 1 },
    { "Quality Assurance", 5 },
    { "Voice Artists", 5 },
    { "Administrator", 1 },
    { "Special Thanks", 6 },
};

// The credited names, section by section in the order above, then the
// closing line. Placeholders until the product's own list is filled in.
const char* const entries[] = {
    "Producer",
    "Manager",
    "Designer One",
    "Designer Two",
    "Designer Three",
    "Art Lead",
    "Artist One",
    "Artist Two",
    "Artist Three",
    "Artist Four",
    "Artist Five",
    "Artist Six",
    "Artist Seven",
    "Artist Eight",
    "Artist Nine",
    "Modeller One",
    "Modeller Two",
    "Modeller Three",
    "Animator One",
    "Animator Two",
    "Animator Three",
    "Technical Lead",
    "Programmer One",
    "Programmer Two",
    "Programmer Three",
    "Programmer Four",
    "Sound Designer One",
    "Sound Designer Two",
    "Sound Designer Three",
    "Writer",
    "Editor",
    "Test Lead",
    "Tester One",
    "Tester Two",
    "Tester Three",
    "Tester Four",
    "Tester Five",
    "Voice One",
    "Voice Two",
    "Voice Three",
    "Voice Four",
    "Voice Five",
    "Administrator",
    "Friend One",
    "Friend Two",
    "Friend Three",
    "Friend Four",
    "Friend Five",
    "Friend Six",
    "Thank you for playing!\nThe development team",
};

const char* const logoImage = "data/textures/gui/main_menu_screen/logo.png";

// list[name](list, args...), looked up now; false on any failure.
template <class... A> bool Call(const luabind::object& list, const char* name, const A&... args)
{
    return wf::script::CallMethod(list, name, args...) == wf::script::CallStatus::Ok;
}

} // namespace

bool FillCredits(const luabind::object& list)
{
    int type = luabind::type(list);
    // A plain Lua table is refused here, even if it has the right methods.
    if (type != LUA_TUSERDATA && type != LUA_TLIGHTUSERDATA)
        return false;
    if (!Call(list, "addImage", logoImage))
        return false;
    // Runs on across the sections and is never reset: the first two sections take entries[0] and
    // entries[1], "Game Design" takes entries[2] and entries[3].
    const char* const* entry = entries;
    for (const Section& section : sections) {
        if (!Call(list, "addSpace") || !Call(list, "addTitle", section.title))
            return false;
        for (int i = 0; i < section.entries; ++i) {
            if (!Call(list, "addHeading2", *entry++))
                return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (!Call(list, "addSpace"))
            return false;
    }
    // The pointer has passed the 49 names and now stands on the closing line.
    return Call(list, "addHeading2", *entry);
}
