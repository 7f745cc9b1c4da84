/*
 * Lets painter tests read what a view draws as a list of recorded operations instead of pixels.
 * SetUp gives the view a fresh equation and opens a picture on the port; a test then makes nodes
 * with shape(), draws them through the view and calls take(), which closes that picture and opens
 * the next. TearDown frees the nodes shape() kept.
 */
#pragma once
// A view drawing into a recording port, with stretchy nodes made to measure.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drawing/CEqViewDraw.h"
#include "drawing/EquationRenderer.h"
#include "model/NodeFactory.h"
#include "platform/graphics/GrafPort.h"

class RecordingView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }

    void SetUp() override {
        eqn = new CEqn;
        eqn->m_ViewRate = eqn->m_DrawnViewRate = 100;
        view.setEquation(eqn);
        view.setTargetPort(&rec);
        rec.openPicture({0, 0, 2000, 2000});
    }
    void TearDown() override {
        // The port is declared after the view and so destroyed before it; detaching keeps the view
        // from holding a dead port.
        view.setTargetPort(nullptr);
        for (CEq* n : nodes) eq_dispose_all(n);
    }

    // The operations recorded since the last call.
    std::unique_ptr<qn::graphics::Picture> take() {
        auto p = rec.closePicture();
        rec.openPicture({0, 0, 2000, 2000});
        return p;
    }

    CEq* shape(uint32_t kind, HRect r, uint32_t lineWidth = 1) {
        CEq* n = eq_create_node_variable(kind, 0);
        n->m_Rect = r;
        n->m_Frame = {0, 0, r.right - r.left, r.bottom - r.top};
        n->m_Code = lineWidth;
        n->m_Size = 0;
        nodes.push_back(n);
        return n;
    }

    CEqViewDraw view;
    qn::graphics::GrafPort rec;
    CEqn* eqn = nullptr;
    std::vector<CEq*> nodes;
};
