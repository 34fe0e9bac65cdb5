#pragma once
// The storage behind a util::json::Document, shared by the parser that fills it and the Value
// accessors that read it. Not for use outside util/json_*.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "util/json_read.hpp"

namespace util::json::detail {

// Values in document order (a container comes before its children; an object's children are
// name, value, name, value, ...). 16 bytes each, so a reply costs a small, fixed multiple of its
// size whatever its shape.
struct Node {
  Value::Kind kind = Value::Kind::Null;
  std::uint32_t next = 0;  // index just past this value and all it contains
  union {
    bool boolean;
    std::int64_t integer;
    std::uint64_t unsigned_integer;
    double number;
    struct {
      std::uint32_t offset, length;  // into Tree::text
    } text;
    std::uint32_t count;  // elements or members
  } data{};
};

// One allocation holds the nodes and, after them, the text. Unescaping only shortens strings,
// so the text never outgrows the document's size. A document has no more values than bytes
// (every value begins with a byte of its own), and a well-formed one no more than about half
// as many: storage starts at that, small enough to be recycled quickly for a short reply, and
// is replaced (see `grow`) in the rare text that opens many containers without closing them.
struct Tree {
  Tree(std::size_t text_size, std::size_t nodes_wanted)
      : text_size(text_size),
        node_capacity(std::max<std::size_t>(nodes_wanted, 1)),
        storage(std::make_unique_for_overwrite<std::byte[]>(node_capacity * sizeof(Node) +
                                                            text_size + 1)),
        nodes(reinterpret_cast<Node*>(storage.get())),
        text(reinterpret_cast<char*>(storage.get() + node_capacity * sizeof(Node))) {}

  // Moves the first `node_count` nodes and `text_used` bytes of text to storage for `nodes_wanted`
  // nodes.
  void grow(std::size_t nodes_wanted, std::size_t text_used) {
    Tree bigger(text_size, nodes_wanted);
    std::copy(nodes, nodes + node_count, bigger.nodes);
    std::copy(text, text + text_used, bigger.text);
    node_capacity = bigger.node_capacity;
    storage = std::move(bigger.storage);
    nodes = bigger.nodes;
    text = bigger.text;
  }

  std::size_t text_size;
  std::size_t node_capacity;
  std::unique_ptr<std::byte[]> storage;
  Node* nodes;
  std::uint32_t node_count = 0;
  // Every string and member name, unescaped, back to back.
  char* text;
  mutable std::size_t record_bytes = 0;

  std::string_view text_of(const Node& node) const {
    return {text + node.data.text.offset, node.data.text.length};
  }
};

}  // namespace util::json::detail
