#include "framework/tree/Invocation.h"

namespace wf {

Invocation::~Invocation() = default;

} // namespace wf
