// SPDX-License-Identifier: GPL-3.0-or-later
// The composer's serialisation runs after every keystroke: a long reply of
// about 100 KB, with formatting, mentions and line breaks throughout.
#include "tickets/composer/ComposerText.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs in a repeating pattern until the text is \a bytes long: plain text,
// bold, bold italic, code, strike-through, a mention, a line break and now
// and then a new block.
QJsonArray longReply(int bytes)
{
    QJsonArray runs;
    int length = 0;
    for (int i = 0; length < bytes; ++i) {
        const QString n = QString::number(i);
        const QJsonArray part {
            QJsonObject { { u"t"_s, u"Thanks for the details about case "_s + n + u", "_s } },
            QJsonObject { { u"t"_s, u"please restart"_s }, { u"b"_s, true } },
            QJsonObject { { u"t"_s, u" the agent"_s }, { u"b"_s, true }, { u"i"_s, true } },
            QJsonObject { { u"t"_s, u" with "_s } },
            QJsonObject { { u"t"_s, u"systemctl restart ombrel"_s }, { u"c"_s, true } },
            QJsonObject { { u"t"_s, u" ("_s } },
            QJsonObject { { u"t"_s, u"not the old one"_s }, { u"s"_s, true } },
            QJsonObject { { u"t"_s, u") and tell "_s } },
            QJsonObject { { u"t"_s, u"@Priya Patel"_s },
                { u"m"_s, QJsonObject { { u"id"_s, u"u-"_s + n }, { u"name"_s, u"Priya Patel"_s } } } },
            QJsonObject { { u"t"_s, i % 4 == 3 ? u" when done.\n"_s : u" when done.\u2028"_s } },
        };
        for (const QJsonValue &run : part) {
            runs.append(run);
            length += int(run.toObject().value(u"t").toString().toUtf8().size());
        }
    }
    return runs;
}

void BM_Serialise100KB(benchmark::State &state)
{
    QTextDocument document;
    ComposerText::setRuns(document, longReply(100 * 1024));
    qsizetype size = 0;
    for (auto _ : state) {
        const QString text = ComposerText::serialise(document);
        size = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_Serialise100KB)->Unit(benchmark::kMillisecond);

void BM_Runs100KB(benchmark::State &state)
{
    QTextDocument document;
    ComposerText::setRuns(document, longReply(100 * 1024));
    for (auto _ : state) {
        const QJsonArray runs = ComposerText::runs(document);
        benchmark::DoNotOptimize(runs.size());
    }
}
BENCHMARK(BM_Runs100KB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Fonts for the document's formats; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    {
        QTextDocument document;
        ComposerText::setRuns(document, longReply(100 * 1024));
        std::printf("document: %lld characters, %d blocks, markup %lld characters\n",
            qlonglong(document.characterCount()), document.blockCount(),
            qlonglong(ComposerText::serialise(document).size()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
