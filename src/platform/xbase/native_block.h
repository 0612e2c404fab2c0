// Code blocks written in C++: a block value whose body is a C++ callable,
// for defaults, callbacks and progress blocks that the program supplies
// where xBase code would pass {|...| ...}. Its text() is empty.
#pragma once

#include <functional>
#include <span>

#include "platform/xbase/value.h"

namespace gm::xbase {

using NativeBlockBody = std::function<Value(std::span<Value> args)>;

BlockRef nativeBlock(NativeBlockBody body);

}  // namespace gm::xbase
