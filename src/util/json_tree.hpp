#pragma once
// The storage behind a util::json::Document, shared by the parser that fills it and the Value
// accessors that read it (in line, from json_read.hpp). Not for use outside util/json_*.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "util/json_kind.hpp"

namespace util::json::detail {

// Values in document order (a container comes before its children; an object's children are
// name, value, name, value, ...). 16 bytes each, so a reply costs a small, fixed multiple of its
// size whatever its shape.
struct Node {
  Kind kind = Kind::Null;
  // A Float held as `data.decimal` and a power of ten, converted when read (see scan_number).
  bool short_decimal = false;
  std::int8_t scale = 0;
  bool negative = false;
  std::uint32_t next = 0;  // index just past this value and all it contains
  union {
    bool boolean;
    std::int64_t integer;
    std::uint64_t unsigned_integer;
    double number;
    std::uint64_t decimal;
    struct {
      std::uint32_t offset, length;  // into Tree::text
    } text;
    std::uint32_t count;  // elements or members
  } data{};
};

// One allocation holds the nodes and, after them, the text. Unescaping only shortens strings,
// so the text never outgrows the document's size. A document has no more values than bytes
// (every value begins with a byte of its own), and a well-formed one no more than about half
// as many: storage starts at that, and is replaced (see `grow`) in the rare text that opens many
// containers without closing them.
static_assert(sizeof(Node) == 16);

// The value of a `short_decimal` node. Inline: a reader of prices asks for many.
inline double short_decimal_value(const Node& node) {
  static constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double digits = static_cast<double>(node.data.decimal);
  const double value =
      node.scale < 0 ? digits / POWERS_OF_TEN[-node.scale] : digits * POWERS_OF_TEN[node.scale];
  return node.negative ? -value : value;
}

struct Tree {
  Tree(std::size_t text_size, std::size_t nodes_wanted)
      : storage_bytes(bytes_for(text_size, nodes_wanted)),
        storage(std::make_unique_for_overwrite<std::byte[]>(storage_bytes)) {
    lay_out(text_size);
  }

  static std::size_t bytes_for(std::size_t text_size, std::size_t nodes_wanted) {
    return std::max<std::size_t>(nodes_wanted, 1) * sizeof(Node) + text_size + 1;
  }

  // Empties the tree for a document of `text_size` bytes, giving the nodes all the storage the
  // text leaves. The caller has checked that it fits (`bytes_for` <= `storage_bytes`).
  void reset(std::size_t new_text_size) {
    node_count = 0;
    record_bytes = 0;
    lay_out(new_text_size);
  }

  // Moves the first `node_count` nodes and `text_used` bytes of text to storage for `nodes_wanted`
  // nodes.
  void grow(std::size_t nodes_wanted, std::size_t text_used) {
    Tree bigger(text_size, nodes_wanted);
    std::copy(nodes, nodes + node_count, bigger.nodes);
    std::copy(text, text + text_used, bigger.text);
    storage_bytes = bigger.storage_bytes;
    storage = std::move(bigger.storage);
    lay_out(text_size);
  }

  std::size_t storage_bytes;
  std::unique_ptr<std::byte[]> storage;
  std::size_t text_size = 0;
  std::size_t node_capacity = 0;
  Node* nodes = nullptr;
  std::uint32_t node_count = 0;
  // Every string and member name, unescaped, back to back.
  char* text = nullptr;
  mutable std::size_t record_bytes = 0;

  std::string_view text_of(const Node& node) const {
    return {text + node.data.text.offset, node.data.text.length};
  }

 private:
  // The text goes at the end of the storage, the nodes take everything before it.
  void lay_out(std::size_t new_text_size) {
    text_size = new_text_size;
    node_capacity = (storage_bytes - text_size - 1) / sizeof(Node);
    nodes = reinterpret_cast<Node*>(storage.get());
    text = reinterpret_cast<char*>(storage.get() + node_capacity * sizeof(Node));
  }
};

// A tree for a document of `text_size` bytes with room for `nodes_wanted` nodes. Replies are
// parsed one after another on the same few threads, so each thread keeps the storage of the
// document it released last (up to `RECYCLED_BYTES`) and hands it to the next parse instead of
// going back to the allocator twice per reply.
std::unique_ptr<Tree> take_tree(std::size_t text_size, std::size_t nodes_wanted);
// Keeps `tree` for the next `take_tree` on this thread, or frees it.
void give_back(std::unique_ptr<Tree> tree);
inline constexpr std::size_t RECYCLED_BYTES = std::size_t{4} << 20;

}  // namespace util::json::detail
