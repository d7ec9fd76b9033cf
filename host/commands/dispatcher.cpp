/*
 * Looks up a command in a table filled once at construction, runs its handler on one of two task
 * queues and passes the outcome to a callback. Both dispatch forms go through run and differ in
 * that callback: one makes a JSON value of the outcome, the other reply text. A std::exception
 * from a handler becomes an error result. The waiting calls build on this: one blocks on its own
 * callback, the other on a marker task.
 */
#include "dispatcher.hpp"

#include <future>
#include <stdexcept>

#include "core_commands.hpp"
#include "json_codec.hpp"

namespace kivora {

CommandDispatcher::CommandDispatcher(std::vector<NamedCommand> commands, CommandContext context)
    : context_(std::move(context)) {
    for (auto& command : commands) {
        // Copied first because the command is moved into the map, and the error message may still
        // need the name.
        const std::string name = command.name;
        if (!commands_.emplace(name, std::move(command)).second)
            throw std::logic_error("command registered twice: " + name);
    }
}

const NamedCommand* CommandDispatcher::find(std::string_view name) const {
    const auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : &found->second;
}

void CommandDispatcher::run(const std::string& name, Json args, Finish finish) {
    const NamedCommand* command = find(name);
    if (!command) {
        NamedCommand unknown{name, {}};
        // Completes on the calling thread, before run returns; nothing is queued.
        finish(unknown, std::unexpected("command " + name + " not found"));
        return;
    }
    TaskQueue& queue = isDataFileCommand(name) ? dataFile_ : workers_;
    // The raw pointer stays good while the task waits: map nodes do not move and the table is not
    // changed after construction.
    queue.post([this, command, args = std::move(args), finish = std::move(finish)] {
        HandlerResult result;
        try {
            result = command->handler(args, context_);
        } catch (const std::exception& error) {
            result = std::unexpected(std::string(error.what()));
        }
        finish(*command, std::move(result));
        idleTrim_.workDone();
    });
}

void CommandDispatcher::dispatch(const std::string& name, Json args, Completion done) {
    run(name, std::move(args),
        [done = std::move(done)](const NamedCommand&, HandlerResult result) { done(decodeResult(std::move(result))); });
}

void CommandDispatcher::dispatchReply(const std::string& name, Json args, ReplyCompletion done) {
    run(name, std::move(args), [done = std::move(done)](const NamedCommand& command, HandlerResult result) {
        if (!result) return done(std::unexpected(std::move(result.error())));
        done(encodeReply(command, *result));
    });
}

void CommandDispatcher::finishDataFileCommands() {
    std::promise<void> done;
    // The one worker takes tasks in order, so this marker runs after everything posted earlier.
    // Waiting from a data-file command itself would therefore never end.
    dataFile_.post([&done] { done.set_value(); });
    done.get_future().wait();
}

CommandResult CommandDispatcher::call(const std::string& name, Json args) {
    std::promise<CommandResult> promise;
    auto future = promise.get_future();
    dispatch(name, std::move(args), [&promise](CommandResult result) { promise.set_value(std::move(result)); });
    return future.get();
}

EncodedReply encodeReply(const NamedCommand& command, std::variant<Json, JsonText>& result) {
    if (auto* text = std::get_if<JsonText>(&result)) return {EncodedReply::Kind::json, std::move(text->text)};
    Json& value = std::get<Json>(result);
    // A text command returning the string hi replies with hi unquoted; if it returns null instead,
    // the reply is the JSON text null.
    if (command.textResult && value.is_string())
        return {EncodedReply::Kind::text, std::move(value.get_ref<std::string&>())};
    return {EncodedReply::Kind::json, dumpJson(value)};
}

CommandResult decodeResult(HandlerResult result) {
    if (!result) return std::unexpected(std::move(result.error()));
    if (auto* value = std::get_if<Json>(&*result)) return std::move(*value);
    auto parsed = parseJson(std::get<JsonText>(*result).text);
    if (!parsed) return std::unexpected(std::string("the command wrote JSON text that does not parse"));
    return std::move(*parsed);
}

}  // namespace kivora
