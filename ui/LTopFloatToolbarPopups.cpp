// The main toolbar's four pop-ups: filling them from the menus and the
// style-set folder, following the front document, and sending the chosen
// item's command.
#include "ui/LTopFloatToolbar.h"

#include "actions/CActionMgr.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CStyleSet.h"
#include "app/CStyleSetManager.h"
#include "app/StyleSetTarget.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "document/CommandNumbers.h"
#include "document/FontSizeMenus.h"
#include "editor/CEqEdit.h"
#include "editor/EditorTypes.h"
#include "platform/framework/LMenu.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/UStandardFontMenu.h"
#include "ui/CPopButtonList.h"
#include "ui/LineSpacingSteps.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace qn_palette {

namespace {

// Item data: the command an item sends, and whether it carries the mark.
constexpr int kCommandRole = Qt::UserRole;
constexpr int kMarkRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;
constexpr int kMarkSize = 12;
// The least text height a pop-up's face is given (as Qt does).
constexpr int kMinimumTextHeight = 14;

// The texts the menus give these items when there is no menu bar.
const char* const kSizeTexts[kSizeItems] = {"9", "10", "11", "12", "14", "18", "24", "36", "48", "72"};
const char* const kStyleTexts[kStyleItems] = {"Math",   "Function", "Variable", "Matrix-Vector",
                                              "Number", "Text",     "User 1",   "User 2"};
const char* const kFaceTexts[] = {"Plain", "Bold", "Italic", "Bold Italic"};

QIcon markIcon(bool checked) {
    QPixmap p(kMarkSize, kMarkSize);
    p.fill(Qt::transparent);
    if (checked) {
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(Qt::black, 1.6));
        g.drawLine(QPointF(2, 6.5), QPointF(5, 9.5));
        g.drawLine(QPointF(5, 9.5), QPointF(10, 2.5));
    }
    return QIcon(p);
}

// The text of the menu item that sends `command` (without its mnemonic), or `fallback`.
QString menuText(CommandT command, const char* fallback) {
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    LMenu* menu = nullptr;
    int item = 0;
    if (bar && bar->FindItemForCommand(command, menu, item) && menu)
        return QString::fromStdString(WithoutMnemonic(menu->GetItemText(item)));
    return QString::fromUtf8(fallback);
}

LMenu* fontMenu() {
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    return bar ? bar->FetchMenu(kFontMenuID) : nullptr;
}

std::string currentFontName(const CEqEdit& e) {
    return std::string(e.m_CurrentFontName.c_str(), std::size_t(e.m_CurrentFontName.length()));
}

// Whether the front window's status of `command` carries the mark.
bool commandMarked(CEqFrameWnd& front, CommandT command) {
    bool enabled = false, usesMark = false;
    std::uint16_t mark = kNoMark;
    unsigned char name[256] = {0};
    front.ProcessCommandStatus(command, enabled, usesMark, mark, name);
    return usesMark && mark == kCheckMark;
}

// Whether two style settings are the same style set: the tables, the fonts,
// the sign shapes and the two flags (arrow heads are not compared).
bool sameStyleSet(const EqStyleSettings& a, const EqStyleSettings& b) {
    return SameStyleTables(a, b) && SameFontTable(a, b) && a.sumIdx == b.sumIdx && a.intIdx == b.intIdx &&
           (a.useGlyphVector & 1) == (b.useGlyphVector & 1) && (a.noUCVarForWord & 1) == (b.noUCVarForWord & 1);
}

} // namespace

namespace {

// A pop-up that asks its toolbar to fill the pop-ups before it opens.
class FilledWhenOpened : public QComboBox {
public:
    FilledWhenOpened(QWidget* parent, std::function<void()> fill) : QComboBox(parent), mFill(std::move(fill)) {}
    void showPopup() override {
        if (mFill) mFill();
        settleList();
        QComboBox::showPopup();
    }
    // The list's settings.  Qt makes a pop-up's list view (its own window
    // and a dozen widgets) at the first of them, so every pop-up is given
    // them when first opened.  The width is fixed: the size hint need not
    // measure every item's text (the font pop-up lists every family).
    void settleList() {
        if (mSettled) return;
        mSettled = true;
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setIconSize(QSize(kMarkSize, kMarkSize));
    }
    // A face that shows its item's mark shows it at the marks' size, which
    // the list is given when it opens: the face alone needs no list.
    void showMarksOnFace() {
        if (mMarksOnFace) return;
        mMarksOnFace = true;
        update();
    }
    // Until then, the height those settings give (Qt's own rule for them: the
    // text's or a mark's height in the style's frame; the width is fixed), so
    // that the layout never measures every item's text meanwhile.
    QSize sizeHint() const override { return mSettled ? QComboBox::sizeHint() : settledSize(); }
    QSize minimumSizeHint() const override { return mSettled ? QComboBox::minimumSizeHint() : settledSize(); }

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override {
        QComboBox::initStyleOption(option);
        if (mMarksOnFace) option->iconSize = QSize(kMarkSize, kMarkSize);
    }

private:
    QSize settledSize() const {
        QSize size(0, std::max(int(std::ceil(QFontMetricsF(fontMetrics()).height())), kMinimumTextHeight) + 2);
        size.setHeight(std::max(size.height(), kMarkSize + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.iconSize = QSize(kMarkSize, kMarkSize);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
    }

    std::function<void()> mFill;
    bool mSettled = false;
    bool mMarksOnFace = false;
};

} // namespace

void LTopFloatToolbar::buildPopups(QWidget* content) {
    struct Spec {
        int message;
        const char* tip;
    };
    const Spec specs[] = {
        {kMsgFontPopup, "Font"}, {kMsgSizePopup, "Size"}, {kMsgStylePopup, "Style"}, {kMsgStyleSetPopup, "Style set"}};
    for (const Spec& s : specs) {
        // Empty until filled (fillPopups): the bar is made and shown without
        // the font list and the style sets.
        auto* combo = new FilledWhenOpened(content, [this] { fillPopups(); });
        combo->setObjectName(QStringLiteral("main%1").arg(s.message));
        combo->setToolTip(QString::fromUtf8(s.tip));
        combo->setFixedWidth(kPopupWidths[s.message - kMsgFontPopup]);
        combo->setFocusPolicy(Qt::NoFocus);
        const int message = s.message;
        // Only a user's choice sends a message; setting the item from the
        // document does not.
        QObject::connect(combo, &QComboBox::activated, combo, [this, message](int index) {
            RunGuarded("main toolbar pop-up", [&] { PopupChosen(message, index + 1); });
        });
        mPopups[message] = combo;
    }
}

void LTopFloatToolbar::fillPopups() {
    if (mPopupsFilled) return;
    mPopupsFilled = true;
    fillStyleSetPopup();
    fillFontPopup();
    fillSizeAndStylePopups();
}

void LTopFloatToolbar::fillStyleSetPopup() {
    if (mStyleSetFilled) return;
    mStyleSetFilled = true;
    // The style-set pop-up shows its item's mark on its face; the others
    // show text alone.
    static_cast<FilledWhenOpened*>(mPopups[kMsgStyleSetPopup])->showMarksOnFace();
    updateStyleSetPopup();
}

void LTopFloatToolbar::fillFontPopup() {
    QComboBox* combo = mPopups[kMsgFontPopup];
    LMenu* menu = fontMenu();
    const int items = menu ? menu->CountItems() : 0;
    if (combo->count() > 0 && StandardFontMenuGeneration() == mFontMenuGeneration && items == mFontMenuItems) return;
    mFontMenuGeneration = StandardFontMenuGeneration();
    mFontMenuItems = items;
    combo->clear();
    // The font menu's items in its order; a family with a submenu of faces
    // sends its first face.  The rows are made first and put in the list in
    // one step (every family one at a time told the pop-up of each).
    QList<QStandardItem*> rows;
    rows.reserve(items + 1);
    auto row = [&rows](const QString& text, CommandT command) {
        auto* item = new QStandardItem(text);
        item->setData(QVariant::fromValue(qlonglong(command)), Qt::UserRole);
        rows.append(item);
        return item;
    };
    for (int i = 1; i <= items; ++i) {
        if (menu->IsSeparator(i)) {
            // A separator as the pop-up makes one.
            auto* item = new QStandardItem(QString());
            item->setData(QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            rows.append(item);
            continue;
        }
        CommandT command = menu->CommandFromIndex(i);
        if (LMenu* sub = menu->GetSubMenu(i)) command = sub->CountItems() > 0 ? sub->CommandFromIndex(1) : 0;
        row(QString::fromStdString(WithoutMnemonic(menu->GetItemText(i))), command);
    }
    // The blank last item: what the pop-up shows for a font it does not list.
    row(QStringLiteral("  "), 0)->setEnabled(false);
    if (auto* model = qobject_cast<QStandardItemModel*>(combo->model())) {
        model->invisibleRootItem()->appendRows(rows);
    } else {
        for (QStandardItem* item : rows) {
            if (item->data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
                combo->insertSeparator(combo->count());
            else
                combo->addItem(item->text(), item->data(Qt::UserRole));
            delete item;
        }
    }
    combo->setCurrentIndex(combo->count() - 1);
}

void LTopFloatToolbar::fillSizeAndStylePopups() {
    QComboBox* size = mPopups[kMsgSizePopup];
    const QString current = size->count() >= kSizeCurrentItem ? size->itemText(kSizeCurrentItem - 1) : QString();
    // The items' texts follow the Size menu's; the list is made again only
    // when one of them changed (every activation of a document asks).
    QStringList texts;
    for (int i = 1; i <= kSizeItems; ++i) texts << menuText(ConvertIndex2Command(i, kSizePopupKind), kSizeTexts[i - 1]);
    const QString other = menuText(cmd_OtherSize, "Other\u2026");
    bool same = size->count() == kSizeOtherItem && size->itemText(kSizeOtherItem - 1) == other;
    for (int i = 0; same && i < kSizeItems; ++i) same = size->itemText(i) == texts[i];
    if (!same) {
        size->clear();
        for (const QString& text : texts) size->addItem(text);
        size->insertSeparator(size->count());
        size->addItem(current);
        size->addItem(other);
    }

    QComboBox* style = mPopups[kMsgStylePopup];
    if (style->count() > 0) return;
    for (int i = 1; i <= kStyleItems; ++i)
        style->addItem(menuText(ConvertIndex2Command(i, kStylePopupKind), kStyleTexts[i - 1]));
    style->insertSeparator(style->count());
    for (int i = kFirstFaceItem; i <= kLastFaceItem; ++i)
        style->addItem(menuText(ConvertIndex2Command(i, kStylePopupKind), kFaceTexts[i - kFirstFaceItem]));
}

void LTopFloatToolbar::SetFontIndex(unsigned long item) {
    if (!mMade) return;
    QComboBox* combo = mPopups[kMsgFontPopup];
    if (item == 0 || item > static_cast<unsigned long>(combo->count()))
        item = static_cast<unsigned long>(combo->count());
    combo->setCurrentIndex(int(item) - 1);
}

void LTopFloatToolbar::SetFontIndex(const std::string& name) {
    if (!mMade) return;
    QComboBox* combo = mPopups[kMsgFontPopup];
    const QString wanted = QString::fromStdString(name);
    for (int i = 0; i + 1 < combo->count(); ++i)
        if (combo->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    SetFontIndex(static_cast<unsigned long>(combo->count()));
}

void LTopFloatToolbar::SetSizeIndex(unsigned long item) {
    if (mMade) mPopups[kMsgSizePopup]->setCurrentIndex(int(std::uint16_t(item)) - 1);
}

void LTopFloatToolbar::SetStyleIndex(unsigned long item) {
    if (mMade) mPopups[kMsgStylePopup]->setCurrentIndex(int(std::uint16_t(item)) - 1);
}

void LTopFloatToolbar::refreshPopups() {
    fillPopups();
    fillFontPopup();
    CEqFrameWnd* front = FrontDocumentWindow();
    CEqEdit* e = front ? front->GetEditor() : nullptr;
    if (!e) return;
    // Font: the item of the current font; a full font name the font menu
    // shows under its family is found through the menu's mark.
    if (!(e->m_CurrentStyleMask & ED_STYLE_FONTNAME)) {
        SetFontIndex(static_cast<unsigned long>(mPopups[kMsgFontPopup]->count()));
    } else {
        SetFontIndex(currentFontName(*e));
        LMenu* menu = fontMenu();
        if (menu && mPopups[kMsgFontPopup]->currentIndex() == mPopups[kMsgFontPopup]->count() - 1 &&
            menu->CountItems() > 0) {
            commandMarked(*front,
                          menu->CommandFromIndex(1) ? menu->CommandFromIndex(1) : SyntheticCommand(kFontMenuID, 1));
            for (int i = 1; i <= menu->CountItems() && i < mPopups[kMsgFontPopup]->count(); ++i)
                if (menu->GetItemMark(i) == kCheckMark) SetFontIndex(static_cast<unsigned long>(i));
        }
    }
    // Size: the size item that is the current size, else the current size itself.
    fillSizeAndStylePopups();
    QComboBox* size = mPopups[kMsgSizePopup];
    int sizeItem = 0;
    if (e->m_CurrentStyleMask & ED_STYLE_FONTSIZE) {
        for (int i = 1; i <= kSizeItems && !sizeItem; ++i) {
            float value = 0;
            if (!ParseSizeItemText(size->itemText(i - 1).toStdString(), value)) continue;
            const float points = SizeItemPoints(value, char(e->m_FontSizeUnit));
            if (std::lround(points * 10000.0f) == std::lround(e->m_CurrentFontSize * 10000.0f)) sizeItem = i;
        }
        size->setItemText(kSizeCurrentItem - 1,
                          QString::fromStdString(CurrentSizeText(e->m_CurrentFontSize, e->m_FontSizeUnit)));
        if (!sizeItem) sizeItem = kSizeCurrentItem;
    } else {
        size->setItemText(kSizeCurrentItem - 1, QString());
    }
    SetSizeIndex(static_cast<unsigned long>(sizeItem));
    // Style: the style the window's Style menu marks.
    int styleItem = 0;
    for (int i = 1; i <= kStyleItems && !styleItem; ++i)
        if (commandMarked(*front, ConvertIndex2Command(i, kStylePopupKind))) styleItem = i;
    SetStyleIndex(static_cast<unsigned long>(styleItem));
}

void LTopFloatToolbar::updateStyleSetPopup() {
    QComboBox* combo = mPopups[kMsgStyleSetPopup];
    if (!combo || !mStyleSetFilled) return;
    combo->clear();
    combo->addItem(markIcon(false), QStringLiteral("Document\u2019s Own Styles"));
    combo->addItem(markIcon(false), QStringLiteral("Default Style Set"));
    combo->addItem(markIcon(false), QStringLiteral("Factory Style Set"));
    combo->insertSeparator(combo->count());
    if (theApp) {
        const CStyleSetManager& m = theApp->GetStyleSetManager();
        StyleSetEntry entry;
        for (int i = 0; i < m.getCount() && i < kMaxListedStyleSets && m.getStyleSetInfoAt(i, entry); ++i) {
            const QString name = QString::fromStdString(entry.name);
            combo->addItem(markIcon(false), name);
            combo->setItemData(combo->count() - 1, name, kNameRole);
        }
    }
    checkCurrentStyles();
}

void LTopFloatToolbar::markStyleSetItem(int item, bool checked) {
    QComboBox* combo = mPopups[kMsgStyleSetPopup];
    if (item < 1 || item > combo->count() || item == kStyleSetSeparatorItem) return;
    if (combo->itemData(item - 1, kMarkRole).toBool() == checked && !combo->itemIcon(item - 1).isNull()) return;
    combo->setItemData(item - 1, checked, kMarkRole);
    combo->setItemIcon(item - 1, markIcon(checked));
}

bool LTopFloatToolbar::StyleSetItemMarked(int item) const {
    QComboBox* combo = Popup(kMsgStyleSetPopup);
    return combo && item >= 1 && item <= combo->count() && combo->itemData(item - 1, kMarkRole).toBool();
}

void LTopFloatToolbar::checkCurrentStyles() {
    if (!mMade) return;
    StyleSetTarget* target = FrontStyleSetTarget();
    CEqn* eqn = target ? StyleSetEquation(*target) : nullptr;
    QComboBox* combo = mPopups[kMsgStyleSetPopup];
    if (!eqn || !combo || combo->count() < kStyleSetSeparatorItem) return;
    const EqStyleSettings now = EqStyleSettings::FromEquation(*eqn);
    const bool factory = sameStyleSet(now, EqStyleSettings::FromFactory());
    const bool defaults = sameStyleSet(now, EqStyleSettings::FromDefaults());
    markStyleSetItem(kStyleSetFactoryItem, factory);
    markStyleSetItem(kStyleSetDefaultItem, defaults);
    markStyleSetItem(kStyleSetOwnItem, !defaults && !factory);
    const int preferred = defaults ? kStyleSetDefaultItem : factory ? kStyleSetFactoryItem : kStyleSetOwnItem;
    int found = 0;
    if (theApp)
        found = theApp->GetStyleSetManager().checkMarkStyleSet(
            [this](int item, bool checked) { markStyleSetItem(item, checked); }, combo->currentIndex() + 1);
    combo->setCurrentIndex((found >= kFirstStyleSetItem ? found : preferred) - 1);
}

void LTopFloatToolbar::PopupChosen(int message, int item) {
    CEqFrameWnd* front = FrontDocumentWindow();
    if (!front || !front->GetEditor()) return;
    QComboBox* combo = Popup(message);
    if (!combo || item < 1 || item > combo->count()) return;
    switch (message) {
    case kMsgFontPopup:
    case kMsgSizePopup:
    case kMsgStylePopup:
        // A message caused by the document setting the pop-up is swallowed.
        if (mCommandVariable) {
            mCommandVariable = 0;
            return;
        }
        break;
    default: break;
    }
    switch (message) {
    case kMsgFontPopup:
        front->ProcessCommand(CommandT(combo->itemData(item - 1, kCommandRole).toLongLong()), nullptr);
        break;
    case kMsgSizePopup:
        if (item == kSizeCurrentItem) {
            // The current size: the other-size dialog, given the size shown.
            float value = CurrentSizeValue(combo->itemText(item - 1).toStdString());
            front->ProcessCommand(cmd_OtherSize, &value);
        } else {
            front->ProcessCommand(ConvertIndex2Command(item, kSizePopupKind), nullptr);
        }
        break;
    case kMsgStylePopup: front->ProcessCommand(ConvertIndex2Command(item, kStylePopupKind), nullptr); break;
    case kMsgStyleSetPopup:
        if (item < kStyleSetDefaultItem || item == kStyleSetSeparatorItem) return;
        if (item == kStyleSetDefaultItem) {
            front->ProcessCommand(cmd_DefaultStyleSet, nullptr);
        } else if (item == kStyleSetFactoryItem) {
            front->ProcessCommand(cmd_FactoryStyleSet, nullptr);
        } else {
            const std::string name = combo->itemData(item - 1, kNameRole).toString().toStdString();
            if (!name.empty()) front->ProcessCommand(cmd_StyleSetByName, const_cast<char*>(name.c_str()));
        }
        checkCurrentStyles();
        break;
    default: return;
    }
    UpdateAll();
    if (front->GetView()) LCommander::SwitchTarget(front->GetView());
}

void LTopFloatToolbar::SpendTime(const EventRecord&) {
    if (!mMade) return;
    followPictureDrawingState();
    // Brings the pop-ups, counters and label up to date when the front
    // document, its caret's style or its undo history changed.
    CEqFrameWnd* front = FrontDocumentWindow();
    CEqEdit* e = front ? front->GetEditor() : nullptr;
    // Compared field by field: this runs on every pass of an idle loop.
    SeenState state;
    state.editor = e;
    if (e) {
        state.fontName = currentFontName(*e);
        state.fontFace = e->m_CurrentFontFace;
        state.fontSizeBits = std::bit_cast<std::uint32_t>(e->m_CurrentFontSize);
        state.style = int(e->m_CurrentStyle);
        state.styleMask = e->m_CurrentStyleMask;
        state.sizeUnit = int(e->m_FontSizeUnit);
        state.counted = e->m_ActionMgr != nullptr;
        if (e->m_ActionMgr) {
            state.undoCount = e->m_ActionMgr->GetUndoCount();
            state.redoCount = e->m_ActionMgr->GetRedoCount();
        }
        const HUnit& spacing = e->m_EqDefineSpaceTbl[kLineSpacingEntry];
        state.lineSpacingUnit = int(spacing.m_Unit);
        state.lineSpacingBits = std::bit_cast<std::uint32_t>(spacing.value());
    }
    state.fontMenuGeneration = StandardFontMenuGeneration();
    if (state != mSeenState) {
        mSeenState = std::move(state);
        UpdateAll();
    }
    // The style-set marks are worked out again only when the front
    // document or its style settings changed (the style sets are files).
    StyleSetTarget* target = FrontStyleSetTarget();
    CEqn* eqn = target ? StyleSetEquation(*target) : nullptr;
    if (!eqn) {
        mSeenStyleEditor = nullptr;
        return;
    }
    EqStyleSettings now = EqStyleSettings::FromEquation(*eqn);
    if (mSeenStyleEditor == eqn && mSeenStyles && SameStyleSettings(now, *mSeenStyles)) return;
    mSeenStyleEditor = eqn;
    mSeenStyles = std::make_unique<EqStyleSettings>(now);
    checkCurrentStyles();
}

} // namespace qn_palette
