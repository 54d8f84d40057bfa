// benchreport: turns the JSON output of the benchmark programs into the Markdown tables of
// bench/README.md: one row per target, the figure beside it, then every other measurement.
//
//   benchreport TARGETS_FILE JSON_FILE...
//
// TARGETS_FILE (scripts/bench writes it) has one target a line, fields split by '|':
//   what | benchmark | below VALUE UNIT                     mean real time under VALUE UNIT
//   what | benchmark | ratio BASELINE MAX                   mean time at most MAX times BASELINE's
//   what | benchmark | counter NAME below VALUE TEXT...     the counter NAME under VALUE (TEXT: its unit)
// A benchmark is named as in the JSON ("BM_Frame/24/60"); a name also matches the runs named
// name + "/..." ("BM_IdleWindowCpu" matches "BM_IdleWindowCpu/iterations:1/manual_time").
// Lines that are empty or start with '#' are skipped. The tables go to standard output.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads benchmark runs into memory, judges them against the list of targets and builds the whole
// report as a list of lines that is printed at the end. The runs from the JSON files are gathered
// first into one vector, because find() hands out pointers into it and a ratio rule looks up two
// runs. Times are held in nanoseconds and gain a readable unit when formatted. Trouble met on the
// way goes into a shared list of problems, which become notes below the tables and turn the exit
// code from 0 to 1.
struct Run {
    QString name;
    double ns = 0;  // mean real time per iteration
    long long iterations = 0;
    QJsonObject all;  // the whole entry, for its counters
    QString error;
};

// Factor that turns a JSON time into nanoseconds: 2.5 with the unit "us" becomes 2500. A missing
// or unknown unit counts as ns.
double ns_per(const QString& unit) {
    if (unit == QLatin1String("us")) return 1e3;
    if (unit == QLatin1String("ms")) return 1e6;
    if (unit == QLatin1String("s")) return 1e9;
    return 1.0;
}

// Decimals shrink as the value grows, which keeps about three significant digits: 1.234 gives
// 1.23, 16.72 gives 16.7 and 250.4 gives 250.
QString three_digits(double v) {
    if (v >= 100) return QString::number(v, 'f', 0);
    if (v >= 10) return QString::number(v, 'f', 1);
    return QString::number(v, 'f', 2);
}

// Moves to the next unit at each factor of 1000, so 1234567 ns prints as 1.23 ms. Times under 1 ns
// stay in ns.
QString time_text(double ns) {
    if (ns < 1e3) return three_digits(ns) + QStringLiteral(" ns");
    if (ns < 1e6) return three_digits(ns / 1e3) + QStringLiteral(" µs");
    if (ns < 1e9) return three_digits(ns / 1e6) + QStringLiteral(" ms");
    return three_digits(ns / 1e9) + QStringLiteral(" s");
}

// Reads a target's limit into nanoseconds. Unlike in ns_per(), an unknown unit yields nothing, as
// does a value that is not a number, so main() has no limit to compare with.
std::optional<double> parse_time(const QString& value, const QString& unit) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    if (unit == QLatin1String("ns")) return v;
    if (unit == QLatin1String("us") || unit == QStringLiteral("µs")) return v * 1e3;
    if (unit == QLatin1String("ms")) return v * 1e6;
    if (unit == QLatin1String("s")) return v * 1e9;
    return std::nullopt;
}

// A file that cannot be opened or parsed adds a problem and yields no runs, so the caller can go
// on with the next file. Valid JSON without a "benchmarks" array yields no runs and no problem.
std::vector<Run> read_runs(const char* path, QStringList& problems) {
    std::vector<Run> runs;
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("cannot read %1").arg(QString::fromLocal8Bit(path));
        return runs;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (doc.isNull()) {
        problems << QStringLiteral("%1 is not JSON: %2").arg(QString::fromLocal8Bit(path), err.errorString());
        return runs;
    }
    for (const QJsonValue v : doc.object().value(QStringLiteral("benchmarks")).toArray()) {
        const QJsonObject o = v.toObject();
        // Aggregates summarise repetitions of a benchmark; kept, they would stand among the runs
        // as measurements of their own.
        if (o.value(QStringLiteral("run_type")).toString() == QLatin1String("aggregate")) continue;
        Run r;
        r.name = o.value(QStringLiteral("name")).toString();
        r.ns =
            o.value(QStringLiteral("real_time")).toDouble() * ns_per(o.value(QStringLiteral("time_unit")).toString());
        // Goes through QVariant because QJsonValue::toInt() falls back to its default for counts
        // that do not fit an int.
        r.iterations = o.value(QStringLiteral("iterations")).toVariant().toLongLong();
        if (o.value(QStringLiteral("error_occurred")).toBool())
            r.error = o.value(QStringLiteral("error_message")).toString();
        r.all = o;
        runs.push_back(r);
    }
    return runs;
}

// An exact name wins over a longer one, whatever the order of the runs. The added '/' keeps
// "BM_Frame/2" from matching "BM_Frame/24". The first match is returned, or null; the pointer
// holds only while the vector is not changed.
const Run* find(const std::vector<Run>& runs, const QString& name) {
    for (const Run& r : runs)
        if (r.name == name) return &r;
    for (const Run& r : runs)
        if (r.name.startsWith(name + QLatin1Char('/'))) return &r;
    return nullptr;
}

// A bare '|' in a name or error message would end the Markdown cell early and shift the columns
// after it.
QString cell(const QString& s) {
    QString out = s;
    out.replace(QLatin1Char('|'), QStringLiteral("\\|"));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: benchreport TARGETS_FILE JSON_FILE...\n");
        return 2;
    }
    QStringList problems;
    std::vector<Run> runs;
    // With no JSON files this loop does nothing, and the well-formed targets are listed as not
    // run.
    for (int i = 2; i < argc; ++i) {
        std::vector<Run> more = read_runs(argv[i], problems);
        runs.insert(runs.end(), more.begin(), more.end());
    }

    QFile targets(QString::fromLocal8Bit(argv[1]));
    if (!targets.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "benchreport: cannot read %s\n", argv[1]);
        return 2;
    }

    std::set<QString> shown;  // runs measured against a target in the first table
    QStringList out;
    out << QStringLiteral("| What | Benchmark | Figure | Target | |")
        << QStringLiteral("| --- | --- | --- | --- | --- |");
    int missed = 0, not_run = 0;
    const QStringList lines = QString::fromUtf8(targets.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList f = line.split(QLatin1Char('|'));
        // The line is split at each '|', so a field cannot contain one itself.
        if (f.size() != 3) {
            problems << QStringLiteral("bad target line: %1").arg(line);
            continue;
        }
        const QString what = f[0].trimmed(), bench = f[1].trimmed();
        const QStringList rule = f[2].trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const Run* run = find(runs, bench);
        QString figure, target, verdict;
        if (rule.size() == 3 && rule[0] == QLatin1String("below")) {
            const std::optional<double> limit = parse_time(rule[1], rule[2]);
            target = QStringLiteral("< %1 %2").arg(rule[1], rule[2]);
            if (run && run->error.isEmpty() && limit) {
                figure = time_text(run->ns);
                // The unrounded time is compared, and a time equal to the limit misses. With a
                // limit of 2 ms, 1999999 ns meets although it prints as 2.00 ms.
                verdict = run->ns < *limit ? QStringLiteral("meets") : QStringLiteral("**misses**");
            }
        } else if (rule.size() == 3 && rule[0] == QLatin1String("ratio")) {
            const Run* base = find(runs, rule[1]);
            target = QStringLiteral("≤ %1 × `%2`").arg(rule[2], rule[1]);
            // A baseline that is absent, failed or took no time leaves the figure empty, which
            // also avoids dividing by zero; the target then counts as not measured.
            if (run && base && run->error.isEmpty() && base->error.isEmpty() && base->ns > 0) {
                const double ratio = run->ns / base->ns;
                figure =
                    time_text(run->ns) + QStringLiteral(" = %1 × %2").arg(three_digits(ratio), time_text(base->ns));
                // Here equality meets: 300 ns against a baseline of 200 ns gives 1.5, which
                // satisfies a maximum of 1.5.
                verdict = ratio <= rule[2].toDouble() ? QStringLiteral("meets") : QStringLiteral("**misses**");
            }
        } else if (rule.size() >= 4 && rule[0] == QLatin1String("counter") && rule[2] == QLatin1String("below")) {
            // The unit is whatever follows the limit and may be several words or none: "counter
            // NAME below 5 per frame" gives "per frame".
            const QString unit = rule.mid(4).join(QLatin1Char(' '));
            target = QStringLiteral("< %1 %2").arg(rule[3], unit);
            // Counters are plain members of the JSON entry, beside its name and times, so they are
            // looked up there by name.
            if (run && run->error.isEmpty() && run->all.contains(rule[1])) {
                const double v = run->all.value(rule[1]).toDouble();
                figure = three_digits(v) + QLatin1Char(' ') + unit;
                verdict = v < rule[3].toDouble() ? QStringLiteral("meets") : QStringLiteral("**misses**");
            }
        } else {
            problems << QStringLiteral("bad target rule: %1").arg(f[2].trimmed());
            continue;
        }
        // Only the judged run is recorded. A baseline stays out of the set unless it has a target
        // of its own, and so appears in the second table.
        if (run) shown.insert(run->name);
        if (!run) {
            figure = QStringLiteral("not run");
            verdict = QStringLiteral("—");
            ++not_run;
        } else if (!run->error.isEmpty()) {
            figure = QStringLiteral("failed: ") + run->error;
            verdict = QStringLiteral("**fails**");
            // A benchmark that reported an error counts as a missed target, not as one that was
            // not measured.
            ++missed;
        } else if (figure.isEmpty()) {
            figure = QStringLiteral("no figure");
            verdict = QStringLiteral("—");
            ++not_run;
        } else if (verdict != QLatin1String("meets")) {
            ++missed;
        }
        // One arg() call fills the five places together, so a '%' followed by a digit inside a
        // name or message is not taken for a place marker.
        out << QStringLiteral("| %1 | `%2` | %3 | %4 | %5 |")
                   .arg(cell(what), cell(run ? run->name : bench), cell(figure), cell(target), verdict);
    }

    out << QString() << QStringLiteral("Every other measurement (parts of the above, and the baselines of the ratios):")
        << QString() << QStringLiteral("| Benchmark | Mean real time per iteration | Iterations |")
        << QStringLiteral("| --- | --- | --- |");
    for (const Run& r : runs) {
        if (shown.count(r.name)) continue;
        const QString figure = r.error.isEmpty() ? time_text(r.ns) : QStringLiteral("failed: ") + r.error;
        out << QStringLiteral("| `%1` | %2 | %3 |").arg(cell(r.name), cell(figure)).arg(r.iterations);
    }
    out << QString() << QStringLiteral("%1 targets missed, %2 not measured.").arg(missed).arg(not_run);
    // The empty line before each note makes it a Markdown paragraph of its own.
    for (const QString& p : problems) out << QString() << QStringLiteral("Note: ") + p;
    std::printf("%s\n", out.join(QLatin1Char('\n')).toUtf8().constData());
    // Missed targets do not change the exit code; unreadable JSON files and malformed target lines
    // do.
    return problems.isEmpty() ? 0 : 1;
}
