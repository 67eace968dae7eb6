/*
 * Gives the abstract task its out-of-line virtual destructor.
 */
#include "core-utils/CoreUtils/ThreadPoolTask.h"

namespace scandor {

ThreadPoolTask::~ThreadPoolTask() = default;

} // namespace scandor
