// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldRules.h"

#include "Numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <deque>

namespace FieldRules {

const char *const enterDistanceNotice = "请输入工作距离，且不能小于0";
const char *const wrongLensNotice = "镜头大小输入错误";
const char *const noticeTitle = "提示";
const char *const r91NoScanText = "R91无扫描幅面";
const char *const r91NoDepthText = "无R91景深";

namespace {

// The M61 notice has always spelt the model in lower case.
constexpr std::array<ModelInfo, modelCount> builtIn{{
    {"R91", 0.0, false, true, nullptr},
    {"M61", 70.0, true, false, "m61输入工作距离不能小于70MM!"},
    {"M64", 80.0, true, false, "M64输入工作距离不能小于80MM!"},
    {"P97", 350.0, false, false, "P97输入工作距离不能小于350MM!"},
}};

// "a, b or c"
QString listed(const QStringList &items)
{
    // With ["6","8","12"] this gives "6, 8 or 12"; a single item is returned as it is, and an
    // empty list gives an empty text.
    return items.size() < 2 ? items.join(QString())
                            : items.mid(0, items.size() - 1).join(QStringLiteral(", ")) +
                                  QStringLiteral(" or ") + items.last();
}

// A user's engine as the rules see it; the name's bytes back info.name.
struct UserEngine
{
    Engines::Description description;
    QByteArray name;
    QByteArray notice; // worded as the built-in models' own
    // info's name and notice point into this same entry's name and notice bytes, so the entry must
    // stay where it is; copying it would leave them pointing at the old bytes.
    ModelInfo info;
};

// Never shrinks and never moves an entry, so numbers and pointers stay valid.
std::deque<UserEngine> &userEngines()
{
    // A function-local static, built on first use and kept for the whole run; entries are only
    // ever appended.
    static std::deque<UserEngine> engines;
    return engines;
}

const UserEngine *userEngine(int index)
{
    // Any index below firstUserModel returns here, negatives and 4..99 included, so the unsigned
    // subtraction below cannot wrap.
    if (index < firstUserModel)
        return nullptr;
    const auto user = static_cast<std::size_t>(index) - static_cast<std::size_t>(firstUserModel);
    // For example, index 102 is the third user's engine, and it is found only once at least three
    // have been added.
    return user < userEngines().size() ? &userEngines()[user] : nullptr;
}

QVector<int> &catalogueModels()
{
    // The catalogue's model numbers in the user's order; setCatalogue replaces the list as a
    // whole.
    static QVector<int> numbers;
    return numbers;
}

} // namespace

QStringList chooserItems()
{
    QStringList items;
    for (const ModelInfo &info : builtIn)
        items << QLatin1Char(' ') + QLatin1String(info.name);
    return items << QString::fromUtf8(" 待添加");
}

QString modelNames()
{
    QStringList names;
    // models() lists only built-in indices and numbers from addEngine, so model() is non-null for
    // each.
    for (const int index : FieldRules::models())
        names << QString::fromUtf8(model(index)->name);
    return listed(names);
}

QString lensNames()
{
    QStringList sizes;
    for (const char *size : lensSizes)
        sizes << QLatin1String(size);
    return listed(sizes);
}

const ModelInfo *model(int index)
{
    if (index >= 0 && index < modelCount)
        return &builtIn[static_cast<std::size_t>(index)];
    const UserEngine *user = userEngine(index);
    return user ? &user->info : nullptr;
}

QString modelName(int index)
{
    const ModelInfo *info = model(index);
    return info ? QString::fromUtf8(info->name) : QString();
}

const Engines::Description *engine(int index)
{
    const UserEngine *user = userEngine(index);
    return user ? &user->description : nullptr;
}

int addEngine(const Engines::Description &description)
{
    std::deque<UserEngine> &engines = userEngines();
    // A linear search: an equal description gets its old number back, so adding the same engine
    // twice never makes a second entry.
    for (std::size_t i = 0; i < engines.size(); ++i) {
        if (engines[i].description == description)
            return firstUserModel + static_cast<int>(i);
    }
    // The notice follows the built-in pattern, with the minimum written by Numbers::exact; info is
    // left empty until the entry is in place.
    engines.push_back({description,
                       description.name.toUtf8(),
                       QString::fromUtf8("%1输入工作距离不能小于%2MM!")
                           .arg(description.name, Numbers::exact(description.minimumMm))
                           .toUtf8(),
                       {}});
    UserEngine &added = engines.back();
    // info is filled from the stored entry, because pointers into the temporary's bytes would
    // dangle after push_back; a deque's push_back keeps existing elements in place.
    added.info = {added.name.constData(), description.minimumMm, description.hasCamera(),
                  description.takesLens, added.notice.constData()};
    return firstUserModel + static_cast<int>(engines.size() - 1);
}

void setCatalogue(const QVector<Engines::Description> &engines)
{
    // Engines dropped from the catalogue stay in the deque and keep their numbers; they are only
    // no longer listed by models() or found by modelIndex().
    QVector<int> listed;
    for (const Engines::Description &e : engines)
        listed << addEngine(e);
    catalogueModels() = listed;
}

QVector<Engines::Description> catalogue()
{
    QVector<Engines::Description> engines;
    // Every number in the catalogue came from addEngine, so engine() is non-null here.
    for (const int index : catalogueModels())
        engines << *engine(index);
    return engines;
}

QVector<int> models()
{
    QVector<int> all;
    for (int i = 0; i < modelCount; ++i)
        all << i;
    // For example {0, 1, 2, 3, 100, 101} with two catalogue engines.
    return all + catalogueModels();
}

QString lensNames(int model)
{
    // The "." filter drops empty texts, so a model that takes no lens, listed as one empty text,
    // gives an empty sentence.
    return listed(lenses(model).filter(QRegularExpression(QStringLiteral("."))));
}

QStringList lenses(int model)
{
    QStringList texts;
    // A user's engine that takes a lens lists its own lens texts, model 0 lists lensSizes, and
    // anything else gets one empty text, so callers still see one entry per model.
    if (const Engines::Description *e = engine(model); e && e->takesLens) {
        for (const Engines::Lens &l : e->lenses)
            texts << l.lens;
    } else if (model == 0) {
        for (const char *size : lensSizes)
            texts << QLatin1String(size);
    } else {
        texts << QString();
    }
    return texts;
}

bool knowsLens(int model, const QString &lensText)
{
    const ModelInfo *info = FieldRules::model(model);
    // An unknown model is never known; a known model that takes no lens accepts any text.
    return info && (!info->takesLens || lenses(model).contains(lensText));
}

int modelIndex(const QString &text)
{
    // Built-in names are matched first, so a catalogue engine named like a built-in model is never
    // found by name.
    const int builtIn = builtInIndex(text);
    if (builtIn >= 0)
        return builtIn;
    const QVector<int> &numbers = catalogueModels();
    const auto found = std::find_if(numbers.begin(), numbers.end(), [&text](int index) {
        // Only the typed text is trimmed; the engine's name is compared as stored, ignoring case.
        return text.trimmed().compare(engine(index)->name, Qt::CaseInsensitive) == 0;
    });
    return found == numbers.end() ? -1 : *found;
}

int builtInIndex(const QString &text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < modelCount; ++i) {
        // Case is ignored, so " m64 " gives 2.
        if (wanted.compare(QLatin1String(builtIn[static_cast<std::size_t>(i)].name),
                           Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int lensIndex(const QString &text)
{
    for (std::size_t i = 0; i < lensSizes.size(); ++i) {
        // Matched verbatim: "8.0" or " 8" gives -1.
        if (text == QLatin1String(lensSizes[i]))
            return static_cast<int>(i);
    }
    return -1;
}

double parseDistanceMm(const QString &text)
{
    // Read as single precision: "0.1" becomes 0.100000001490116..., and an unparsable text gives
    // 0.
    return text.toFloat();
}

const char *distanceNotice(int model, double mm)
{
    // !(mm > 0) also catches NaN, and isfinite catches infinity, so all of these get the
    // enter-distance notice.
    if (!(mm > 0.0) || !std::isfinite(mm))
        return enterDistanceNotice;
    const ModelInfo *info = FieldRules::model(model);
    // A model with minimum 0 never reaches a null notice here, since mm is already positive; an
    // unknown model's positive distance is accepted.
    if (info && mm < info->minimumMm)
        return info->notice;
    return nullptr;
}

} // namespace FieldRules
