#pragma once
// Views: panes that hold sub panes.  A view owns its sub panes and finds any
// pane below it by pane ID.
#include "platform/framework/LPane.h"

#include <typeinfo>
#include <vector>

class LView : public LPane {
public:
    explicit LView(const SPaneInfo& info);
    LView(const SPaneInfo& info, QWidget* widget);
    ~LView() override;
    LView* AsView() override { return this; }

    // Takes over a pane and puts its widget into this view's content area.
    void AddSubPane(LPane* pane);
    // Deletes one sub pane.
    void DeleteSubPane(LPane* pane);
    const std::vector<LPane*>& GetSubPanes() const { return mSubPanes; }

    // The first pane with this ID in this view's tree (this view included),
    // depth first; null when none.
    LPane* FindPaneByID(PaneIDT id);
    // The pane with this ID as class T; throws the framework's 'nilP' when it
    // is missing or of another class.
    template <typename T>
    T* FindPaneByIDT(PaneIDT id) {
        T* p = dynamic_cast<T*>(FindPaneByID(id));
        if (!p)
            throw FrameworkError(err_NilPointer,
                                 "pane " + FourCCText(FourCharCode(id)) + " missing or not a " + typeid(T).name());
        return p;
    }

    // The widget sub panes are put into (the view's own widget by default).
    virtual QWidget* ContentWidget() const { return GetWidget(); }

    // Calls FinishCreate on every pane of the tree, sub panes first.
    void FinishCreateTree();

    // Tab goes from field to field in the order of the pane tree (the order
    // the layout lists them), also into panes added after the tree was built.
    // Each field is one stop: its widget, or the first of its parts that
    // takes the keyboard.
    void ArrangeTabOrder();

protected:
    // A sub pane was added (views that arrange their panes take it here).
    virtual void SubPaneAdded(LPane* /*pane*/) {}

private:
    friend class LPane;
    void ForgetSubPane(LPane* pane);
    std::vector<LPane*> mSubPanes;
};
