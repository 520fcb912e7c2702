// The Range bars of the CN0 view, painted into pictures in one of three
// layouts: wide (every constellation on one axis), tall (one axis per
// constellation, stacked) and small (one tab per constellation).
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QStaticText>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "monitor/views/cn0_bar_chart.h"
#include "monitor/views/cn0_chart_style.h"

namespace
{
constexpr int kTopCn0 = 55;     // the y axis ends here; higher values are drawn at the top
constexpr int kTickStep = 5;    // dB-Hz between y ticks
constexpr int kGroupWidth = 30; // the bars of one satellite: 3/4 of its slot

// A bar in its colour inside a one-pixel black frame, as drawRect draws it
// with the default pen, made of two plain fills: many times faster.
void FramedBar(QPainter& p, const QRect& r, const QColor& Colour)
{
    p.fillRect(r.adjusted(0, 0, 1, 1), Qt::black);
    if (r.width() > 1 && r.height() > 1)
        p.fillRect(r.adjusted(1, 1, 0, 0), Colour);
}

void Arrow(QPainter& p, QPoint Tip, QPoint a, QPoint b)
{
    p.drawLine(a, Tip);
    p.drawLine(b, Tip);
}

// The size of a tab page's chart: the page's, at least its least size.
QSize ChartSize(const QLabel* pPage) { return pPage->size().expandedTo(pPage->minimumSize()); }

// A tab's page: its chart is painted again to its size whenever that
// changes. A page shown or laid out at the size its chart has keeps it (the
// tabs are made anew at each update, each shown once as they come and go).
class CRangeTabPage : public QLabel
{
public:
    explicit CRangeTabPage(std::function<void(QLabel*)> Paint) : m_Paint(std::move(Paint)) {}

protected:
    void resizeEvent(QResizeEvent* pEvent) override
    {
        QLabel::resizeEvent(pEvent);
        if (pixmap(Qt::ReturnByValue).size() != ChartSize(this))
            m_Paint(this);
    }

private:
    std::function<void(QLabel*)> m_Paint;
};
} // namespace

QPixmap QCN0BarChart::NewPicture(const QSize& Need)
{
    // The canvas is white itself; the picture holds the plot only.
    if (Need.isEmpty())
        return QPixmap();
    QPixmap picture(Need);
    picture.fill(Qt::white);
    return picture;
}

void QCN0BarChart::PaintAxes(QPainter& p, int nXLength, int nYLength, int nYScale, int nTickStroke,
                             const QStringList& Labels)
{
    p.setPen(QPen(Qt::black));
    p.drawLine(0, 0, nXLength + 10, 0);
    Arrow(p, QPoint(nXLength + 10, 0), QPoint(nXLength + 5, -5), QPoint(nXLength + 5, 5));
    p.drawLine(0, 0, 0, -nYLength);
    Arrow(p, QPoint(0, -nYLength), QPoint(-5, -nYLength + 5), QPoint(5, -nYLength + 5));
    // A tick every 5 dB-Hz; a value on every tick where the digits have room
    // between them, else on every other one.
    const int nLabelStep = nYScale * kTickStep >= p.fontMetrics().capHeight() + 3 ? kTickStep : 2 * kTickStep;
    for (int v = 0; v <= kTopCn0; v += kTickStep)
    {
        const int y = -nYScale * v;
        p.drawLine(0, y, nTickStroke, y);
        // Values end short of the ticks; the top one stays below the arrow.
        if (v % nLabelStep == 0)
            PaintLabel(p, QPoint(-7, y + 4), QString::number(v), Qt::AlignRight);
    }
    for (int i = 1; i <= Labels.size(); ++i)
    {
        const int x = BAR_SLOT_WIDTH * i;
        p.drawLine(x, 0, x, -3);
        PaintLabel(p, QPoint(x, 15), Labels[i - 1], Qt::AlignHCenter);
    }
}

void QCN0BarChart::PaintLabel(QPainter& p, const QPoint& Baseline, const QString& sText, Qt::Alignment Align)
{
    // The labels come back at every update: each is laid out once and kept.
    if (m_Labels.size() > 4096)
        m_Labels.clear();
    auto it = m_Labels.find(sText);
    if (it == m_Labels.end())
    {
        it = m_Labels.insert(sText, QStaticText(sText));
        it->setTextFormat(Qt::PlainText);
        it->prepare(QTransform(), p.font());
    }
    // The laid-out text knows its width: the label is placed by it, left of,
    // centred on or right of the point.
    const int nWidth = static_cast<int>(std::ceil(it->size().width()));
    const int nShift = (Align & Qt::AlignRight) ? nWidth : (Align & Qt::AlignHCenter) ? nWidth / 2 : 0;
    p.drawStaticText(Baseline - QPoint(nShift, p.fontMetrics().ascent()), *it);
}

void QCN0BarChart::PaintSlotBars(QPainter& p, const QPoint& Origin, uint32_t nSlot, int nBase, int nScale, int nPicture)
{
    const QStringList& merged = m_Merged[nSlot];
    for (int j = 0; j < merged.size(); ++j)
    {
        const QString& sLabel = merged[j];
        int posAt[SIGNALS_PER_SLOT], vectAt[SIGNALS_PER_SLOT];
        int n = 0;
        for (int k = 0; k < SIGNALS_PER_SLOT; ++k)
        {
            posAt[k] = m_Pos[nSlot][k].Labels.indexOf(sLabel);
            vectAt[k] = m_Vect[nSlot][k].Labels.indexOf(sLabel);
            n += (posAt[k] >= 0 ? 1 : 0) + (vectAt[k] >= 0 ? 1 : 0);
        }
        n = std::max(n, 1);
        int nOffset = nBase;
        auto bar = [&](const SIGNAL_LIST_T& List, int nAt, int k, bool bVector)
        {
            nOffset += nOffset == nBase ? kGroupWidth / 2 : kGroupWidth / n;
            const int nCn0 = List.Values[nAt];
            const int nHeight = std::clamp(nCn0, 0, kTopCn0) * nScale;
            const QRect rect(BAR_SLOT_WIDTH * j + nOffset, -nHeight, kGroupWidth / n, nHeight);
            FramedBar(p, rect, Cn0SignalColour(nSlot, k, bVector));
            m_Bars.append({nSlot, k, bVector, sLabel, nCn0, rect.translated(Origin), nPicture});
        };
        for (int k = 0; k < SIGNALS_PER_SLOT; ++k)
            if (posAt[k] >= 0 && m_PosRow[nSlot].Box[k]->isChecked())
                bar(m_Pos[nSlot][k], posAt[k], k, false);
        for (int k = 0; k < SIGNALS_PER_SLOT; ++k)
            if (vectAt[k] >= 0 && m_VectRow[nSlot].Box[k]->isChecked())
                bar(m_Vect[nSlot][k], vectAt[k], k, true);
    }
}

void QCN0BarChart::ShowPicture(const QPixmap& Picture)
{
    m_Picture = Picture;
    m_pCanvas->setPixmap(m_Picture);
    // Bars wider than the window scroll.
    m_pCanvas->setMinimumWidth(m_Picture.width());
    OnScrollAreasize();
    m_pCanvas->update();
}

void QCN0BarChart::ClearRangePicture()
{
    ApplyWanted();
    OnUpdatePainter();
}

void QCN0BarChart::OnWidthPaiter()
{
    m_pCanvas->show();
    m_pTabWidget->hide();
    const int nPlotWidth = BAR_SLOT_WIDTH * m_XLabels.size() + 10;
    m_pCanvas->setMinimumHeight(500);
    const QPoint origin(50, 230);
    QPixmap picture = NewPicture(QSize(origin.x() + nPlotWidth + 30, origin.y() + 30));
    if (picture.isNull())
        return;
    m_Bars.clear();
    m_Painted = RANGE_LAYOUT_WIDE;
    QPainter p(&picture);
    p.translate(origin);
    PaintAxes(p, nPlotWidth, 230, 4, 4, m_XLabels);
    int nBase = 0;
    for (uint32_t nSlot = 0; nSlot < SAT_SLOT_COUNT; ++nSlot)
    {
        if (!TakesPart(nSlot))
            continue;
        PaintSlotBars(p, origin, nSlot, nBase, 4, 0);
        nBase += BAR_SLOT_WIDTH * m_Merged[nSlot].size();
    }
    p.end();
    ShowPicture(picture);
}

void QCN0BarChart::OnHeightPaiter()
{
    m_pCanvas->show();
    m_pTabWidget->hide();
    QList<uint32_t> blocks;
    int nMost = 0;
    for (uint32_t nSlot = 0; nSlot < SAT_SLOT_COUNT; ++nSlot)
        if (TakesPart(nSlot) && !m_Merged[nSlot].isEmpty())
        {
            blocks << nSlot;
            nMost = std::max(nMost, static_cast<int>(m_Merged[nSlot].size()));
        }
    const int nPlotWidth = BAR_SLOT_WIDTH * nMost + 10;
    const QSize need(25 + nPlotWidth + 30, 225 * blocks.size() + 45);
    m_pCanvas->setMinimumHeight(std::max(500, need.height()));
    QPixmap picture = NewPicture(need);
    if (picture.isNull())
        return;
    m_Bars.clear();
    m_Painted = RANGE_LAYOUT_TALL;
    QPainter p(&picture);
    QPoint origin(25, 225);
    for (uint32_t nSlot : qAsConst(blocks))
    {
        p.resetTransform();
        p.translate(origin);
        PaintAxes(p, nPlotWidth, 175, 3, 3, m_Merged[nSlot]);
        p.drawText(QPoint(nPlotWidth / 2, 35), QString::fromLatin1(SatSlot(nSlot).SystemName));
        PaintSlotBars(p, origin, nSlot, 0, 3, 0);
        origin += QPoint(0, 225);
    }
    p.end();
    ShowPicture(picture);
}

void QCN0BarChart::OnTabWightPaiter()
{
    m_pCanvas->hide();
    m_pTabWidget->show();
    const int nCurrent = m_pTabWidget->currentIndex();
    // Every page takes the size of the page in sight: each chart is painted
    // once, to the size it is shown at.
    const QSize pageSize = m_pTabWidget->currentWidget() != nullptr ? m_pTabWidget->currentWidget()->size() : QSize();
    // The pages of the last update go with their tabs.
    while (m_pTabWidget->count() > 0)
    {
        QWidget* pPage = m_pTabWidget->widget(0);
        m_pTabWidget->removeTab(0);
        delete pPage;
    }
    m_Bars.clear();
    m_Painted = RANGE_LAYOUT_SMALL;
    for (uint32_t nSlot = 0; nSlot < SAT_SLOT_COUNT; ++nSlot)
    {
        if (!TakesPart(nSlot) || m_Merged[nSlot].isEmpty())
            continue;
        const int M = (BAR_SLOT_WIDTH + 5) * m_Merged[nSlot].size();
        const int nPicture = m_pTabWidget->count() + 1;
        auto* pPage = new CRangeTabPage([this, nSlot, nPicture](QLabel* p) { PaintTabPage(p, nSlot, nPicture); });
        // Room for the axis, its values and its arrow, at three pixels per
        // dB-Hz or more (as the tall layout draws): the tab set fits a docked
        // view, and the page grows with the window and its chart with it.
        pPage->setMinimumSize(50 + M + 30, TabChartLeastHeight());
        pPage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        pPage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (pageSize.isValid())
            pPage->resize(pageSize);
        PaintTabPage(pPage, nSlot, nPicture);
        m_pTabWidget->addTab(pPage, QString::fromLatin1(SatSlot(nSlot).SystemName));
    }
    if (nCurrent >= 0 && nCurrent < m_pTabWidget->count())
        m_pTabWidget->setCurrentIndex(nCurrent);
    // At least 250 pixels, and room for a page of that height below the tabs.
    m_pTabWidget->setMinimumHeight(std::max(250, m_pTabWidget->minimumSizeHint().height()));
    OnScrollAreasize();
}

namespace
{
// A tab's chart: the axis stands this far above the page's bottom, over the
// satellites' names, and the top value's text needs this much above the top
// tick, in the font the pictures are painted in.
int BelowAxis(const QFontMetrics& Metrics) { return std::max(20, 15 + Metrics.descent() + 2); }
int AboveTop(const QFontMetrics& Metrics) { return Metrics.ascent() - 3; }
} // namespace

int QCN0BarChart::TabChartLeastHeight()
{
    const QFontMetrics metrics{QFont()};
    return kTopCn0 * 3 + AboveTop(metrics) + BelowAxis(metrics);
}

void QCN0BarChart::PaintTabPage(QLabel* pPage, uint32_t nSlot, int nPicture)
{
    // The chart fills its page: the axis stands above the satellites' names,
    // the values reach up to the page's top, in whole pixels per dB-Hz.
    const QSize size = ChartSize(pPage);
    QPixmap picture = NewPicture(size);
    if (picture.isNull())
        return;
    QPainter p(&picture);
    const QFontMetrics metrics = p.fontMetrics();
    const QPoint origin(50, size.height() - BelowAxis(metrics));
    const int nScale = std::max(1, (origin.y() - AboveTop(metrics)) / kTopCn0);
    const int M = (BAR_SLOT_WIDTH + 5) * m_Merged[nSlot].size();
    m_Bars.erase(std::remove_if(m_Bars.begin(), m_Bars.end(),
                                [nPicture](const RANGE_BAR_T& b) { return b.Picture == nPicture; }),
                 m_Bars.end());
    p.translate(origin);
    PaintAxes(p, M, nScale * kTopCn0, nScale, 4, m_Merged[nSlot]);
    PaintSlotBars(p, origin, nSlot, 0, nScale, nPicture);
    p.end();
    pPage->setPixmap(picture);
}
