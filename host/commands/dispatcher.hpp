#pragma once
// Runs named commands off the calling thread: the data-file commands on one FIFO
// executor, every other command on a small worker pool. Each call completes by
// invoking its callback once, on the thread that ran the command.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command_table.hpp"
#include "task_queue.hpp"

namespace kivora {

class CommandDispatcher {
public:
    using Completion = std::function<void(CommandResult)>;

    CommandDispatcher(std::vector<NamedCommand> commands, CommandContext context);

    void dispatch(const std::string& name, Json args, Completion done);
    // Dispatches and waits; for callers that are themselves worker threads.
    CommandResult call(const std::string& name, Json args);

    bool has(const std::string& name) const { return commands_.contains(name); }

    // Waits until every data-file command dispatched so far has finished.
    void finishDataFileCommands();

private:
    std::map<std::string, CommandHandler, std::less<>> commands_;
    CommandContext context_;
    // Declared last: destroyed first, so pending tasks still see the table.
    TaskQueue workers_{4};
    TaskQueue dataFile_{1};
};

}  // namespace kivora
