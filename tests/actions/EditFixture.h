#pragma once
// An editor on deterministic metrics, with its QNF text as the measure of
// every edit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actions/CActionMgr.h"
#include "editor/CEqEdit.h"
#include "foundation/Clipboard.h"
#include "layout/LayoutMetrics.h"
#include "model/ModelHooks.h"

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        qn_model::hooks().localTime = [](int& mo, int& d, int& y, int& h, int& mi, int& s) {
            mo = 1, d = 2, y = 2026, h = 3, mi = 4, s = 5;
        };
        qn::defaultClipboard().clear();
        ed = std::make_unique<CEqEdit>();
        ed->m_ActionMgr->SetLimits(CActionMgr::kMaxDepth);
    }
    void TearDown() override {
        ed.reset();
        qn_model::hooks().localTime = nullptr;
    }

    // Loads an equation and puts the caret at the start of its first box.
    void Load(const std::string& qnf) {
        CEq* root = ed->eq_load(std::string_view(qnf), EQSIZE_FULL);
        ASSERT_NE(root, nullptr) << qnf;
        ed->SetContent(root, 1);
        ed->m_ActionMgr->Clear();
    }
    std::string Qnf() { return ed->eq_save_all_text(); }
    // The content block only (the part after "\CONTENT").
    std::string Content() {
        const std::string all = Qnf();
        const size_t at = all.find("\\CONTENT");
        return at == std::string::npos ? all : all.substr(at);
    }
    void Type(const std::string& text) {
        for (char c : text) ed->EChar(static_cast<unsigned char>(c));
    }
    CActionMgr& Mgr() { return *ed->m_ActionMgr; }
    void UndoAll() {
        while (Mgr().GetUndoCount() && Mgr().Undo()) {}
    }
    void RedoAll() {
        while (Mgr().GetRedoCount() && Mgr().Redo()) {}
    }

    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope{&fake};
    std::unique_ptr<CEqEdit> ed;
};
