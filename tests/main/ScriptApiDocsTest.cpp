/*
 * Compares the names registered with Lua against the tables in docs/script-api.md and reports each
 * difference in both directions. Registered walks the live Lua state and ReadDocs parses the
 * Markdown; both produce maps keyed "Class.name", so the test can match them entry by entry. The
 * differences are gathered in one report, so a single run shows them all.
 */
#include "framework/script/LuabindInternals.h"
#include "framework/script/ScriptVM.h"
#include "main/ScriptRegistration.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace internals = wf::script::internals;
using internals::ClassRep;

enum class Kind { Function, Property, Value };

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Function:
        return "function";
    case Kind::Property:
        return "property";
    case Kind::Value:
        return "value";
    }
    return "?";
}

// "Class.name" (or "global.name") to its kind.
using Inventory = std::map<std::string, Kind>;

// The property check has to come first: a property's entry is itself a C function and would
// otherwise be counted as a Function.
Kind KindOf(lua_State* L, int index)
{
    if (lua_CFunction entry = lua_tocfunction(L, index); entry && wf::script::internals::IsPropertyEntry(entry))
        return Kind::Property;
    return lua_type(L, index) == LUA_TFUNCTION ? Kind::Function : Kind::Value;
}

// lua_next needs the previous key on the stack, so each round pops only the value. The key's type
// is tested before lua_tostring because that call converts a number key in place, which would
// confuse the traversal.
std::set<std::string> GlobalNames(lua_State* L)
{
    std::set<std::string> names;
    lua_pushglobaltable(L);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING)
            names.insert(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return names;
}

// True when the base table holds the same value under the name: the class
// inherited the entry.
bool Inherited(lua_State* L, const ClassRep& rep, const char* name, int value)
{
    // The index in value must be absolute, as Registered passes it with lua_gettop: the two pushes
    // below would shift a relative one. Both are popped again before the next base.
    for (const ClassRep* base : internals::BasesOf(rep)) {
        internals::PushClassTable(L, *base);
        lua_getfield(L, -1, name);
        bool same = lua_rawequal(L, -1, value);
        lua_pop(L, 2);
        if (same)
            return true;
    }
    return false;
}

// What the program registers: for each class its bases and the members of
// its own table that it did not inherit, and the globals registration adds
// that are not classes (a global function named like its class, such as
// `Animation`, counts as a global function).
struct Registration {
    Inventory members;
    std::map<std::string, std::set<std::string>> classes;
};

// The order matters: the global names are taken before registration, so that Lua's own globals can
// be left out afterwards. The state must not have these modules registered yet, or their names
// would be skipped as old ones.
Registration Registered(lua_State* L)
{
    const std::set<std::string> before = GlobalNames(L);
    RegisterScriptModules(L);
    std::map<std::string, const ClassRep*> classes;
    internals::ForEachClass(L, [&classes](ClassRep* rep) { classes[internals::ClassName(*rep)] = rep; });

    Registration registration;
    for (const std::string& name : GlobalNames(L)) {
        if (before.count(name))
            continue;
        auto found = classes.find(name);
        lua_getglobal(L, name.c_str());
        // A class whose global is a function is recorded twice, as a "global." member here and as
        // a class below. A class with any other kind of global is recorded only as a class.
        if (found == classes.end() || lua_type(L, -1) == LUA_TFUNCTION)
            registration.members["global." + name] = KindOf(L, -1);
        lua_pop(L, 1);
        if (found == classes.end())
            continue;
        const ClassRep& rep = *found->second;
        std::set<std::string>& bases = registration.classes[name];
        for (const ClassRep* base : internals::BasesOf(rep))
            bases.insert(internals::ClassName(*base));
        internals::PushClassTable(L, rep);
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                const char* member = lua_tostring(L, -2);
                // The member's value is on top of the stack here, so lua_gettop gives its absolute
                // index.
                if (!Inherited(L, rep, member, lua_gettop(L)))
                    registration.members[name + "." + member] = KindOf(L, -1);
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    return registration;
}

// Splits a table row at its bars. Reading starts after the leading bar, and a cell is stored only
// when its closing bar is met, so text after the last bar is dropped. A bar inside backticks or
// after a back slash belongs to the cell: "| `a|b` | c |" gives " `a|b` " and " c ", blanks
// included.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    bool code = false;
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '`')
            code = !code;
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (c == '|' && !code) {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    return cells;
}

std::vector<std::string> CodeSpans(const std::string& text)
{
    std::vector<std::string> spans;
    static const std::regex span("`([^`]+)`");
    for (std::sregex_iterator i(text.begin(), text.end(), span), end; i != end; ++i)
        spans.push_back((*i)[1]);
    return spans;
}

// What docs/script-api.md lists. A table is a list of names when the first
// cell of its head is a class name in backticks (its members), `global` (global
// functions and values) or `class` (every class, with its bases in the second
// cell). In the first cell of each row, `Name(a: type, ...) -> type` is a
// method or function, `.name: type` a property, `Name(...)` under its own
// class the constructor, a plain `Name` under `global` a global value, and
// `Other:Name(...)` names a member of another class.
struct Documented {
    // The number beside the kind is the line in the document, kept for the report.
    std::map<std::string, std::pair<Kind, int>> members;
    std::map<std::string, std::set<std::string>> classes;
    std::vector<std::string> faults;
};

Documented ReadDocs(const std::string& path)
{
    Documented docs;
    std::ifstream in(path);
    if (!in) {
        docs.faults.push_back("cannot read " + path);
        return docs;
    }
    // The groups are the class before a colon or dot, the leading dot of a property, the name, and
    // the argument list. "Screen:Add(child: Widget)" gives "Screen", no dot, "Add" and "child:
    // Widget"; ".title: string" gives only the dot and "title".
    static const std::regex entry(R"(^(?:(\w+)[:.])?(\.)?(\w+)(?:\((.*)\))?(?:: *[\w ]+)?(?: *-> *.+)?$)");
    static const std::regex argument(R"(^ *(\.\.\.|\w+: *\w+( or \w+)*) *$)");
    std::string line, owner;
    bool inTable = false;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] != '|') {
            inTable = false;
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        if (cells.empty())
            continue;
        // The first row after a line without a bar is the head, which decides how the rows below
        // it are read.
        if (!inTable) {
            inTable = true;
            const std::vector<std::string> head = CodeSpans(cells[0]);
            // The head counts only when its first cell has exactly one code span and begins with
            // it. Otherwise owner is empty and the rows of that table are skipped.
            owner = head.size() == 1 && cells[0].find('`') == cells[0].find_first_not_of(' ') ? head[0] : "";
            continue;
        }
        if (owner.empty() || line.rfind("|---", 0) == 0 || line.rfind("| ---", 0) == 0)
            continue;
        const std::string where = "docs/script-api.md:" + std::to_string(number);
        for (const std::string& span : CodeSpans(cells[0])) {
            if (owner == "class") {
                std::set<std::string> bases;
                if (cells.size() > 1)
                    for (const std::string& base : CodeSpans(cells[1]))
                        bases.insert(base);
                docs.classes[span] = bases;
                continue;
            }
            std::smatch m;
            if (!std::regex_match(span, m, entry)) {
                docs.faults.push_back(where + ": `" + span + "` is no name of the API");
                continue;
            }
            const std::string cls = m[1].matched ? m[1].str() : owner;
            const std::string name = m[3];
            const bool property = m[2].matched;
            const bool call = span.find('(') != std::string::npos && !property;
            Kind kind = property ? Kind::Property : call ? Kind::Function : Kind::Value;
            std::string key = cls + "." + name;
            // Constructors are registered under __init, so `Timer(...)` in the table of Timer gets
            // the key "Timer.__init".
            if (cls == name && call)
                key = cls + ".__init";
            if (kind == Kind::Value && cls != "global")
                docs.faults.push_back(
                    where + ": `" + span + "` gives no arguments (write `" + name + "()` or `." + name + "`)");
            if (call) {
                // An empty list yields no arguments and passes. In "a: number, b" the second part
                // is reported, since it has no type.
                std::stringstream args(m[4]);
                for (std::string arg; std::getline(args, arg, ',');)
                    if (!std::regex_match(arg, argument))
                        docs.faults.push_back(
                            where + ": `" + span + "`: argument \"" + arg + "\" has no type (`name: type`)");
            }
            // emplace keeps the first entry, so a name listed twice retains the kind and line of
            // its first row.
            docs.members.emplace(key, std::make_pair(kind, number));
        }
    }
    return docs;
}

std::string Joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "(none)" : text;
}

} // namespace

// Every class, method, property and global function registered with Lua is
// in docs/script-api.md, and the doc lists nothing else.
TEST(ScriptApiDocsTest, ReferenceListsExactlyTheRegisteredNames)
{
    lua_State* L = testing_support::OpenScriptState();
    const Registration registered = Registered(L);
    // The two literals are joined at compile time, so KESTIN_DOCS_DIR must be a string literal
    // ending in a slash.
    const Documented docs = ReadDocs(KESTIN_DOCS_DIR "script-api.md");

    std::ostringstream report;
    for (const std::string& fault : docs.faults)
        report << fault << "\n";
    // Bases are compared as sets, so their order in the document does not matter.
    for (const auto& [name, bases] : registered.classes) {
        auto found = docs.classes.find(name);
        if (found == docs.classes.end())
            report << "class " << name << " is registered but not in the class table\n";
        else if (found->second != bases)
            report << "class " << name << ": the class table gives the bases " << Joined(found->second)
                   << ", the registration " << Joined(bases) << "\n";
    }
    for (const auto& entry : docs.classes)
        if (!registered.classes.count(entry.first))
            report << "class " << entry.first << " is in the class table but not registered\n";
    for (const auto& [name, kind] : registered.members) {
        auto found = docs.members.find(name);
        if (found == docs.members.end())
            report << name << " (" << KindName(kind) << ") is registered but not documented\n";
        else if (found->second.first != kind)
            report << name << " is a " << KindName(kind) << " but documented as a " << KindName(found->second.first)
                   << " (docs/script-api.md:" << found->second.second << ")\n";
    }
    for (const auto& [name, entry] : docs.members)
        if (!registered.members.count(name))
            report << name << " is documented (docs/script-api.md:" << entry.second << ") but not registered\n";
    EXPECT_TRUE(report.str().empty()) << report.str();
}
