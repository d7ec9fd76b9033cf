#include "dispatcher.hpp"

#include <future>
#include <stdexcept>

#include "core_commands.hpp"

namespace kivora {

CommandDispatcher::CommandDispatcher(std::vector<NamedCommand> commands, CommandContext context)
    : context_(std::move(context)) {
    for (auto& command : commands) {
        if (!commands_.emplace(command.name, std::move(command.handler)).second)
            throw std::logic_error("command registered twice: " + command.name);
    }
}

void CommandDispatcher::dispatch(const std::string& name, Json args, Completion done) {
    const auto found = commands_.find(name);
    if (found == commands_.end()) {
        done(std::unexpected("command " + name + " not found"));
        return;
    }
    TaskQueue& queue = isDataFileCommand(name) ? dataFile_ : workers_;
    queue.post([this, &handler = found->second, args = std::move(args), done = std::move(done)] {
        CommandResult result;
        try {
            result = handler(args, context_);
        } catch (const std::exception& error) {
            result = std::unexpected(std::string(error.what()));
        }
        done(std::move(result));
    });
}

void CommandDispatcher::finishDataFileCommands() {
    std::promise<void> done;
    dataFile_.post([&done] { done.set_value(); });
    done.get_future().wait();
}

CommandResult CommandDispatcher::call(const std::string& name, Json args) {
    std::promise<CommandResult> promise;
    auto future = promise.get_future();
    dispatch(name, std::move(args), [&promise](CommandResult result) { promise.set_value(std::move(result)); });
    return future.get();
}

}  // namespace kivora
