#include "util/json_tree.hpp"

namespace util::json::detail {

namespace {
thread_local std::unique_ptr<Tree> spare;
}  // namespace

std::unique_ptr<Tree> take_tree(std::size_t text_size, std::size_t nodes_wanted) {
  if (spare && Tree::bytes_for(text_size, nodes_wanted) <= spare->storage_bytes) {
    std::unique_ptr<Tree> tree = std::move(spare);
    tree->reset(text_size);
    return tree;
  }
  return std::make_unique<Tree>(text_size, nodes_wanted);
}

void give_back(std::unique_ptr<Tree> tree) {
  if (!tree || tree->storage_bytes > RECYCLED_BYTES) return;
  // The larger of the two serves more replies without a new allocation.
  if (!spare || spare->storage_bytes < tree->storage_bytes) spare = std::move(tree);
}

}  // namespace util::json::detail
