#pragma once

#include "base/String.h"

namespace wf {
class Element;
class Object;
} // namespace wf

// What the element search looks for.
class DFSPredicate {
public:
    virtual ~DFSPredicate() = default;
    virtual bool operator()(wf::Element* element) = 0;
};

// Accepts an element whose name contains the text (case-sensitive); an
// empty text is in every name.
class MatchStringPred : public DFSPredicate {
public:
    explicit MatchStringPred(const ph::string& text);
    bool operator()(wf::Element* element) override;

private:
    ph::string text;
};

// The first element under root, descendants before their element and
// siblings in child order, that the predicate accepts. Objects that are not
// elements are passed over. Gives up (null) after 10000 steps.
wf::Element* DepthFirstSearch(wf::Object* root, DFSPredicate& predicate);
