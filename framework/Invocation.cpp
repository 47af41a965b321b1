#include "framework/Invocation.h"

namespace wf {

Invocation::~Invocation() = default;

} // namespace wf
