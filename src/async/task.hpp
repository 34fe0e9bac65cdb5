#pragma once
// The names of the runtime's task and executor types without the runtime itself. Headers that
// only declare tasks or keep an executor reference (channels, the refresh signal) include this
// one, so that code which never awaits (the UI loop) compiles without asio; code that awaits a
// task includes async/runtime.hpp.

namespace boost::asio {
class any_io_executor;
template <typename T, typename Executor>
class awaitable;
}  // namespace boost::asio

namespace async {

template <class T>
using Task = boost::asio::awaitable<T, boost::asio::any_io_executor>;
using Executor = boost::asio::any_io_executor;

}  // namespace async
