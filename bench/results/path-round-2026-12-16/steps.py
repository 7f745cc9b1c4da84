# steps.py BEFORE_PREFIX AFTER_PREFIX: the table of instructions a formula, step by step, of two pathprofile.sh runs.
import re,sys
n={0:69,1:75,2:179}
names=[("the whole path","latexpeers::ToMathMLAsEditor("),("import","ImportFromLatex("),("  the LaTeX reader's tree","CMlLatex::ReadLatex"),("  the QNF text","CMlReaderFrame::OutputQnf"),("new equation","CEqn::CEqn()"),("load","CEqn::eq_load(std::basic_string_view"),("style copy","CEqn::eq_load_style_copy()"),("SetContent","CEqn::SetContent("),("the equation freed","CEqn::~CEqn()"),("save","CEqn::eq_save_all_text"),("export","ExportToMathML("),("  its QNF reading","CMlQnfReaderBase::ReadQnf("),("  its MathML writing","CMlQnf::OutputMathML(")]
def val(pre,c,p,key):
    for l in open(f"{pre}.c{c}.p{p}.ann"):
        if key in l and "'" not in l:
            m=re.match(r'\s*([\d,]+)',l)
            if m: return int(m.group(1).replace(',',''))
    return 0
def total(pre,c,p):
    return int(re.search(r'refs:\s*([\d,]+)',open(f"{pre}.c{c}.p{p}.err").read()).group(1).replace(',',''))
a,b=sys.argv[1],sys.argv[2]
print("| step | ours, before | after | KaTeX's tests, before | after | SymPy's, before | after |")
print("|---|---|---|---|---|---|---|")
for label,key in names:
    row=[label.replace("  ","&nbsp;&nbsp;")]
    for c in (0,1,2):
        for pre in (a,b):
            v=(val(pre,c,11,key)-val(pre,c,1,key))/10/n[c]/1000
            row.append(f"{v:.1f}k")
    print("| "+" | ".join(row)+" |")
