/*
 * Wraps a C++ callable as a shared Block whose call() hands the arguments to it and returns its
 * result.
 */
#include "platform/xbase/native_block.h"

#include <memory>
#include <string>

namespace gm::xbase {
namespace {

class NativeBlock final : public Block {
 public:
  explicit NativeBlock(NativeBlockBody body) : body_(std::move(body)) {}
  Value call(std::span<Value> args) const override { return body_(args); }
  const std::string& text() const override { return text_; }

 private:
  NativeBlockBody body_;
  // Never set; text() needs a string to refer to.
  std::string text_;
};

}  // namespace

BlockRef nativeBlock(NativeBlockBody body) { return std::make_shared<NativeBlock>(std::move(body)); }

}  // namespace gm::xbase
