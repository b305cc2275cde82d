// The monitoring kit reads only what the program writes: every metric its
// dashboard and its alert rules ask for is a family of the metrics file, or
// one the node exporter's textfile collector adds itself.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/metrics.h"
#include "kit/application.h"
#include "kit/show_log.h"
#include "platform/sim/sim_platform.h"
#include "support/prometheus_text.h"

namespace {

std::string ReadKitFile(const std::string& name) {
    std::ifstream in(std::string(NEWSTV_SOURCE_DIR) + "/monitoring/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The families of a metrics file written with every part present.
std::set<std::string> WrittenFamilies() {
    platform::sim::SimPlatform sim;  // the note counts in the running application's stats
    kit::TApplication application(sim);
    kit::ResetShowStats();
    kit::NoteShow(kit::ShowEvent::EntryPassedOver, "entry", "load-failed");
    app::RenderHealth health;
    health.views = {{"main", "scroll_display", 0, false}, {"channel", "movie", 0, false}};
    const auto parsed = testing_support::ParsePrometheusText(
        app::FormatMetrics(kit::CurrentShowStats(), 0, 0, health));
    kit::ResetShowStats();
    EXPECT_EQ(parsed.error, "");
    std::set<std::string> families;
    for (const auto& [family, type] : parsed.types) families.insert(family);
    return families;
}

// What the textfile collector publishes about the files it reads.
const std::set<std::string> kNodeExporterMetrics = {"node_textfile_mtime_seconds",
                                                    "node_textfile_scrape_error"};

// The metric names a PromQL expression reads: identifiers that are not
// functions, keywords, label names (in braces or after by/on/without/
// ignoring/group_left/group_right), durations or quoted text.
std::set<std::string> MetricNames(const std::string& expr) {
    static const std::set<std::string> kKeywords = {
        "and", "or", "unless", "by", "without", "on", "ignoring", "group_left", "group_right",
        "bool", "offset", "inf", "nan",
        // Aggregations may take their grouping before their parentheses.
        "sum", "min", "max", "avg", "group", "stddev", "stdvar", "count", "count_values", "bottomk",
        "topk", "quantile"};
    static const std::set<std::string> kLabelLists = {"by",       "without",    "on",
                                                      "ignoring", "group_left", "group_right"};
    std::set<std::string> names;
    std::size_t i = 0;
    auto skip_to = [&](char close) {
        while (i < expr.size() && expr[i] != close) {
            if (expr[i] == '"') {
                for (++i; i < expr.size() && expr[i] != '"'; ++i) {
                    if (expr[i] == '\\') ++i;
                }
            }
            ++i;
        }
        ++i;
    };
    auto is_word = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
    };
    while (i < expr.size()) {
        const char c = expr[i];
        if (c == '"') {
            ++i;
            skip_to('"');
        } else if (c == '{') {
            skip_to('}');
        } else if (c == '[') {
            skip_to(']');
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < expr.size() && (is_word(expr[i]) || expr[i] == '.')) ++i;
        } else if (is_word(c)) {
            const std::size_t start = i;
            while (i < expr.size() && is_word(expr[i])) ++i;
            const std::string word = expr.substr(start, i - start);
            std::size_t next = i;
            while (next < expr.size() && expr[next] == ' ') ++next;
            const bool call = next < expr.size() && expr[next] == '(';
            if (kLabelLists.count(word) && call) {
                i = next + 1;
                skip_to(')');
            } else if (!call && !kKeywords.count(word)) {
                names.insert(word);
            }
        } else {
            ++i;
        }
    }
    return names;
}

std::string Unescaped(const std::string& json_string) {
    std::string text;
    for (std::size_t i = 0; i < json_string.size(); ++i) {
        if (json_string[i] == '\\' && i + 1 < json_string.size()) ++i;
        text += json_string[i];
    }
    return text;
}

// The dashboard's queries: every "expr" of its JSON (targets and the screen
// variable's label_values query).
std::vector<std::string> DashboardQueries() {
    const std::string json = ReadKitFile("newstv-dashboard.json");
    std::vector<std::string> queries;
    static const std::regex kQuery(R"re("(expr|query)"\s*:\s*"((?:[^"\\]|\\.)*)")re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), kQuery);
         it != std::sregex_iterator(); ++it) {
        std::string query = Unescaped((*it)[2].str());
        // label_values(metric, label) reads its first argument.
        static const std::regex kLabelValues(R"(label_values\(\s*([a-zA-Z_:][\w:]*)\s*,.*\))");
        std::smatch values;
        if (std::regex_match(query, values, kLabelValues)) query = values[1].str();
        if (query != "prometheus") queries.push_back(query);  // the data source variable
    }
    return queries;
}

// The rules' expressions: each "expr:" is one line of the YAML file.
std::vector<std::string> RuleExpressions() {
    std::istringstream yaml(ReadKitFile("newstv-alerts.yml"));
    std::vector<std::string> expressions;
    static const std::regex kExpr(R"(^\s*expr:\s*(.+)$)");
    std::string line;
    std::smatch match;
    while (std::getline(yaml, line)) {
        if (std::regex_match(line, match, kExpr)) expressions.push_back(match[1].str());
    }
    return expressions;
}

TEST(MonitoringKit, ReadsOnlyMetricsTheProgramWrites) {
    const std::set<std::string> written = WrittenFamilies();
    ASSERT_TRUE(written.count("newstv_seconds_since_last_frame"));
    const std::vector<std::string> queries = DashboardQueries();
    const std::vector<std::string> rules = RuleExpressions();
    ASSERT_GE(queries.size(), 10u) << "the dashboard's queries were not found";
    ASSERT_GE(rules.size(), 5u) << "the rules' expressions were not found";

    std::set<std::string> read;
    for (const auto* exprs : {&queries, &rules}) {
        for (const std::string& expr : *exprs) {
            const std::set<std::string> names = MetricNames(expr);
            EXPECT_FALSE(names.empty()) << "reads no metric: " << expr;
            for (const std::string& name : names) {
                EXPECT_TRUE(written.count(name) || kNodeExporterMetrics.count(name))
                    << name << " is not written by newstv, in: " << expr;
                read.insert(name);
            }
        }
    }
    // The fleet's view of rendering health is on the dashboard.
    for (const char* needed :
         {"newstv_seconds_since_last_frame", "newstv_window_frozen", "newstv_display_on",
          "newstv_show_paused", "newstv_blank_screenshots_total"}) {
        EXPECT_TRUE(read.count(needed)) << needed;
    }
}

TEST(MonitoringKit, TheQueryReaderFindsMetricsAndNothingElse) {
    struct Case {
        const char* expr;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {R"(sum by (instance, reason) (increase(a_total{instance=~"$i",x="y}"}[1h])))",
         {"a_total"}},
        {"a > 600 and on(instance) b == 1 or ignoring (window) c", {"a", "b", "c"}},
        {R"(time() - m{file=~".*newstv\\.prom"} > 3e2)", {"m"}},
        {"count(up) or vector(0)", {"up"}},
        {"rate(x[5m] offset 1h)", {"x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MetricNames(c.expr), c.names) << c.expr;
}

}  // namespace
