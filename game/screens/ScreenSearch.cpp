/*
 * Searches an element tree without recursion, keeping the pending objects on an explicit stack.
 */
#include "game/screens/ScreenSearch.h"

#include "framework/tree/Element.h"

#include <unordered_set>
#include <vector>

MatchStringPred::MatchStringPred(const ph::string& text)
    : text(text)
{
}

bool MatchStringPred::operator()(wf::Element* element)
{
    return element->GetName().find(text) != ph::string::npos;
}

wf::Element* DepthFirstSearch(wf::Object* root, DFSPredicate& predicate)
{
    if (!root)
        return nullptr;
    // A hard budget keeps a huge or malformed tree from running away.
    int budget = 10000;
    std::vector<wf::Object*> stack { root };
    std::unordered_set<const wf::Element*> expanded;
    while (!stack.empty() && budget > 0) {
        --budget;
        auto* element = dynamic_cast<wf::Element*>(stack.back());
        if (!element) {
            stack.pop_back();
            continue;
        }
        int count = element->GetChildCount();
        // An element with children is expanded once and stays on the stack, to be tested when it
        // surfaces again. For A with children B and C the tests run B, C, A and use four steps of
        // the budget.
        if (count > 0 && expanded.insert(element).second) {
            // Pushed in reverse so that the first child ends on top.
            for (int i = count - 1; i >= 0; --i) {
                if (wf::Object* child = element->GetChildAt(i))
                    stack.push_back(child);
            }
            continue;
        }
        if (predicate(element))
            return element;
        stack.pop_back();
    }
    return nullptr;
}
