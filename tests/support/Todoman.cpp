#include "tests/support/Todoman.h"

#include "SkerrowKit/Support/Json.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QProcess>

namespace skerrow::test {

std::vector<Todoman::Todo> Todoman::list(const std::filesystem::path& home, const std::filesystem::path& root,
                                         const std::string& zone)
{
    const auto config = home / "todoman.py";
    writeFile(config, "path = \"" + root.string() + "/*\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n" +
                          "cache_path = \"" + (home / "todoman.sqlite").string() + "\"\n");
    QProcess todoman;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the child only: the zone of the test process stays as it is.
    environment.insert("TZ", QString::fromStdString(zone));
    environment.insert("HOME", QString::fromStdString(home.string()));
    todoman.setProcessEnvironment(environment);
    todoman.start("todoman",
                  {"--config", QString::fromStdString(config.string()), "--porcelain", "list", "--status", "ANY"});
    EXPECT_TRUE(todoman.waitForFinished(60000));
    EXPECT_EQ(todoman.exitCode(), 0) << todoman.readAllStandardError().toStdString();
    std::vector<Todo> todos;
    const auto listed = parseJSON(todoman.readAllStandardOutput().toStdString());
    EXPECT_TRUE(listed && listed->is_array());
    // The expectation above does not stop the function, so this return keeps the loop from
    // dereferencing a failed parse.
    if (!listed || !listed->is_array()) return todos;
    for (const auto& entry : *listed) {
        Todo todo;
        todo.summary = entry.value("summary", "");
        todo.list = entry.value("list", "");
        // The key is checked first because reading a missing one from a const object is undefined;
        // a due value that is absent or not a number leaves `due` empty.
        if (entry.contains("due") && entry["due"].is_number()) todo.due = entry["due"].get<long long>();
        todo.completed = entry.value("completed", false);
        todos.push_back(std::move(todo));
    }
    return todos;
}

}  // namespace skerrow::test
