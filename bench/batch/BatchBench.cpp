// Batch conversion speed: a folder of 1,000 small QNF documents into PNG and
// into MathML, the extraction of 100 equations from one .docx, and a whole
// batch run of a .docx of 100 MathType equations into PNG and into QNF.
#include <benchmark/benchmark.h>

#include "DocxBuilder.h"

#include "batch/BatchConvert.h"
#include "batch/CWDReport.h"
#include "batch/EquationFiles.h"
#include "batch/WordExtraction.h"
#include "export/RasterExports.h"
#include "model/CEqn.h"
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "tests/mathtype/MtefBuilder.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace qn::batch;

namespace {

// This text is both the content of each file in the folder runs and the fixed answer of the
// extraction benchmark's callback. Its lines end in a carriage return alone.
const char* const kSmallQnf =
    "\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r\\SETTING\r{\r"
    "\\STYLE(0,Times, 0)\r\\STYLE(1,Times, 0)\r\\STYLE(2,Times Italic, 0)\r\\STYLE(3,Symbol Italic, 0)\r"
    "\\STYLE(4,Symbol, 0)\r\\STYLE(5,Times Bold, 0)\r\\STYLE(6,Times, 0)\r\\STYLE(7,Times, 0)\r"
    "\\STYLE(8,Courier, 0)\r\\STYLE(9,Monaco, 0)\r\\STYLE(10,Times, 0)\r\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r"
    "\\SIZE(2,1,42)\r}\r\r\\CONTENT\r{\r\\B{\\T(6){\\B{\\C(x)}\\B{\\C(2)}\\V(23)}}\r}\r";

// The outputs as the engine's writers make them, at twice the size (the
// editor's documents write them in the program, with the user's options).
OutputWriter EngineWriter() {
    // The lambda captures nothing, so the writer may outlive this call and be made anew for each
    // run. A failure is told by the return value, with the PNG exporter's error text in why.
    return [](const std::string& qnf, const OutputChoice& choice, std::string& bytes, std::string& why) {
        PrepareConversions();
        if (choice.saveType == kPNGf) {
            qn::exporter::RasterOptions raster;
            // 144 is twice 72 dots per inch, which gives the doubled size; both fields are set to
            // the same value.
            raster.dpi = raster.resolutionInfo = 144;
            qn::exporter::ExportResult r = qn::exporter::ExportPNG(qnf, raster);
            why = r.error;
            bytes = std::move(r.data);
            return r.ok();
        }
        if (choice.saveType == kMML) {
            st_export_param p;
            p.bCompact = 0;
            p.bXhtmlPage = 1;
            return ExportToMathML(qnf, bytes, p, "Quillnote Deskmate", "", "");
        }
        // Any other type gets the QNF text unchanged. The Word run into QNF relies on this, so its
        // time holds no export work.
        bytes = qnf;
        return true;
    };
}

// The process number keeps two benchmark programs running at once apart, and the name keeps the
// benchmarks of one program apart. Clearing the folder first removes what an interrupted run with
// the same number may have left.
fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("qn-bench-batch-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The input files are written once and shared by all iterations. Collecting the items and setting
// the parameters happen with the clock paused, so only DoConvert is timed.
void FolderRun(benchmark::State& state, uint32_t type) {
    constexpr int kFiles = 1000;
    const fs::path dir = Scratch("folder");
    fs::create_directories(dir / "in");
    // The temporary stream is closed at the end of each statement, so each file is complete on
    // disk before a run reads it.
    for (int i = 0; i < kFiles; ++i) std::ofstream(dir / "in" / ("eq" + std::to_string(i) + ".qnf")) << kSmallQnf;
    long converted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this a later iteration would meet the outputs of the one before and do different
        // work.
        fs::remove_all(dir / "out");
        BatchConvert run;
        run.CollectItem((dir / "in").string());
        ConvertParam p;
        p.saveType = type;
        p.writeOutput = EngineWriter();
        p.useLocation = true;
        p.locationPath = (dir / "out").string();
        state.ResumeTiming();
        converted = run.DoConvert(p).converted;
    }
    state.counters["files"] = double(converted);
    // The count is that of the last run, so it is multiplied by the iterations: 3 runs of 1,000
    // files give 3,000, which the library divides by the measured time. That is processor time
    // here, as no benchmark asks for real time.
    state.counters["files_per_second"] =
        benchmark::Counter(double(converted) * double(state.iterations()), benchmark::Counter::kIsRate);
    fs::remove_all(dir);
}

void BM_FolderToPng(benchmark::State& state) { FolderRun(state, kPNGf); }
void BM_FolderToMathML(benchmark::State& state) { FolderRun(state, kMML); }

// A .docx whose body holds `count` MathType objects, each with its picture;
// object i's native data is equation(i).
void WriteDocxWithEquations(const fs::path& file, int count,
                            const std::function<std::vector<uint8_t>(int)>& equation) {
    batchtest::Parts parts;
    std::string body, rels;
    // Each object needs its ids to agree in three places: the body, the relationships and the part
    // names. For i = 7 the body names o7 and i7, the relationships point them to embeddings/o7.bin
    // and media/i7.wmf, and the parts lie under word/ because the targets are relative to the
    // document's folder.
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        body += "<w:r><w:object><v:shape><v:imagedata r:id=\"i" + n +
                "\"/></v:shape><o:OLEObject ProgID=\"Equation.DSMT4\" r:id=\"o" + n + "\"/></w:object></w:r>";
        rels += "<Relationship Id=\"o" + n + "\" Type=\"t\" Target=\"embeddings/o" + n + ".bin\"/>";
        rels += "<Relationship Id=\"i" + n + "\" Type=\"t\" Target=\"media/i" + n + ".wmf\"/>";
        parts["word/embeddings/o" + n + ".bin"] = batchtest::OleObject(equation(i));
        // The picture is 300 bytes of filler and not a real metafile.
        parts["word/media/i" + n + ".wmf"] = std::string(300, 'w');
    }
    // The namespaces are bound to single letters and not to the real Office names, so the file
    // suits only a reader that does not check them.
    parts["word/document.xml"] = "<?xml version=\"1.0\"?><w:document xmlns:w=\"w\" xmlns:r=\"r\" xmlns:v=\"v\" "
                                 "xmlns:o=\"o\"><w:body><w:p>" +
                                 body + "</w:p></w:body></w:document>";
    parts["word/_rels/document.xml.rels"] =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"rel\">" + rels + "</Relationships>";
    batchtest::WriteZip(file, parts);
}

void BM_ExtractDocx(benchmark::State& state) {
    constexpr int kEquations = 100;
    const fs::path dir = Scratch("docx");
    WriteDocxWithEquations(dir / "Paper.docx", kEquations,
                           [](int i) { return std::vector<uint8_t>{5, 1, 0, 6, 9, uint8_t(i)}; });
    size_t written = 0;
    for (auto _ : state) {
        // Both output folders are removed off the clock, so each extraction starts with neither of
        // them there.
        state.PauseTiming();
        fs::remove_all(dir / "t");
        fs::remove_all(dir / "i");
        state.ResumeTiming();
        CWDReport report(true);
        std::vector<std::string> list;
        ExtractOleObjectFromWord((dir / "Paper.docx").string(), (dir / "t").string(), (dir / "i").string(), "Paper",
                                 true, false, &report, &list, [](const uint8_t*, size_t, std::string& qnf) {
                                     // The callback ignores the object's native data and answers
                                     // with a fixed equation, so the time is that of the
                                     // extraction without the MathType import. WordRun measures
                                     // the two together.
                                     qnf = kSmallQnf;
                                     return true;
                                 });
        written = list.size();
    }
    state.counters["equations"] = double(written);
    fs::remove_all(dir);
}

// An everyday equation as MathType stores it: y = (a x + b x + c) / (2 a) + d,
// about thirty records, different in each object by its last digit d.
std::vector<uint8_t> EverydayMtef(int i) {
    // The calls nest, and each End closes the innermost open record. The End after "c" closes the
    // numerator's line, the two after "a" close the denominator's line and the template, and the
    // last two close the outer line and the whole equation.
    mtefgen::Mtef5 m;
    m.Header().Line().Var("y").Char(mtefgen::kText, '=');
    m.Tmpl(11, 0).Line().Var("ax").Char(mtefgen::kText, '+');
    m.Var("bx").Char(mtefgen::kText, '+').Var("c").End();
    m.Line().Digits("2").Var("a").End().End();
    // The digit repeats every ten objects: object 7 ends in 7 and object 100 in 0, so 100 objects
    // hold ten different equations.
    m.Char(mtefgen::kText, '+').Digits(std::to_string(i % 10));
    m.End().End();
    return m.Data();
}

// A batch run of one .docx with 100 equation objects (and their pictures)
// into the given kind: the extraction, the MathType import and the output.
void WordRun(benchmark::State& state, uint32_t type) {
    // The readers are installed before the clock starts, so the cost of installing them stays out
    // of the figures.
    CMlInstallAllReaders();
    constexpr int kEquations = 100;
    const fs::path dir = Scratch("word");
    fs::create_directories(dir / "in");
    WriteDocxWithEquations(dir / "in" / "Paper.docx", kEquations, EverydayMtef);
    long converted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "out");
        BatchConvert run;
        run.CollectItem((dir / "in" / "Paper.docx").string());
        ConvertParam p;
        p.saveType = type;
        p.writeOutput = EngineWriter();
        // The single input is a Word file, so the run is told to read that kind; the pictures
        // stored beside the equations are not asked for as outputs.
        p.readFilter = kFilterWord;
        p.extractImages = false;
        p.useLocation = true;
        p.locationPath = (dir / "out").string();
        state.ResumeTiming();
        // The objects are counted here and not the files as in FolderRun, since one input file
        // holds all 100 equations.
        converted = run.DoConvert(p).objectsConverted;
    }
    state.counters["equations"] = double(converted);
    fs::remove_all(dir);
}

void BM_WordToPng(benchmark::State& state) { WordRun(state, kPNGf); }
void BM_WordToQnf(benchmark::State& state) { WordRun(state, kQNFF); }

} // namespace

// The iteration counts are fixed, so the library does not search for its own. Each iteration also
// does untimed clearing, which a search for a long enough timed total would repeat many times.
BENCHMARK(BM_WordToPng)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WordToQnf)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FolderToPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FolderToMathML)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExtractDocx)->Unit(benchmark::kMillisecond)->Iterations(10);

#include "bench/LayoutBenchMain.h"
