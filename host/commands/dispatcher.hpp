#pragma once
// Runs named commands off the calling thread: the data-file commands on one FIFO
// executor, every other command on a small worker pool. Each call completes by
// invoking its callback once, on the thread that ran the command.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "command_table.hpp"
#include "idle_trim.hpp"
#include "task_queue.hpp"

namespace kivora {

// A command's result as a transport sends it.
struct EncodedReply {
    enum class Kind { json, text };
    Kind kind = Kind::json;
    std::string body;  // JSON text, or the command's text result as itself
};
using EncodedResult = std::expected<EncodedReply, std::string>;

// The largest raw argument a transport accepts. Chromium's engine builds no
// string longer than 2^29 - 24 characters, so no document the page can send is
// larger; a 50,000-card document is about 23 MB.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{512} << 20;

class CommandDispatcher {
public:
    using Completion = std::function<void(CommandResult)>;
    using ReplyCompletion = std::function<void(EncodedResult)>;

    CommandDispatcher(std::vector<NamedCommand> commands, CommandContext context);

    // The command called `name`, for what a transport needs to know before
    // calling it; nullptr when there is none.
    const NamedCommand* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

    void dispatch(const std::string& name, Json args, Completion done);
    // For transports: the result is encoded on the worker, so that no transport
    // thread (the window's among them) spends time on it, and its value is
    // released only after `done` has returned, while the reply is being sent.
    void dispatchReply(const std::string& name, Json args, ReplyCompletion done);
    // Dispatches and waits; for callers that are themselves worker threads.
    CommandResult call(const std::string& name, Json args);

    // Waits until every data-file command dispatched so far has finished.
    void finishDataFileCommands();

private:
    using Finish = std::function<void(const NamedCommand&, HandlerResult)>;
    void run(const std::string& name, Json args, Finish finish);

    std::map<std::string, NamedCommand, std::less<>> commands_;
    CommandContext context_;
    // Commands handle whole documents and packages; what they freed goes back
    // to the system once no command has run for a while.
    IdleTrim idleTrim_{std::chrono::seconds(10)};
    // Declared last: destroyed first, so pending tasks still see the table.
    TaskQueue workers_{4};
    TaskQueue dataFile_{1};
};

// The reply to `command` for what its handler returned: the string of a
// text-result command moves out as itself, JSON text as it is, and any other
// value is written as JSON text.
EncodedReply encodeReply(const NamedCommand& command, std::variant<Json, JsonText>& result);

// What the handler returned, as a value (JSON text is read back).
CommandResult decodeResult(HandlerResult result);

}  // namespace kivora
