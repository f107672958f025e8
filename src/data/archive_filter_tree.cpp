// The filter tree of the archive model: building its entries, showing them in
// a tree view and the path text of an entry.
#include "data/archive_model.h"
#include "data/filter_tree_sink.h"
#include "lang/lang_admin.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Adds entries with ids from a running counter.
class TreeBuilder {
public:
    explicit TreeBuilder(_DA_KategoryList& tree) : tree_(tree) {}

    // A group with a fixed id; the counter goes on after it.
    int Group(int id, const QString& caption, int kind, const QString& value) {
        nextId_ = std::max(nextId_, id + 1);
        return tree_.Add(_DA_Kategory(id, caption, 0, 1, kind, value));
    }
    int Group(const QString& caption, int kind) { return Group(nextId_, caption, kind, QString()); }

    void Entry(int groupId, const QString& caption, const QString& value) {
        const _DA_Kategory* group = tree_.FindById(groupId);
        tree_.Add(_DA_Kategory(nextId_++, caption, groupId, 2, group->Kind, value));
    }

private:
    _DA_KategoryList& tree_;
    int nextId_ = 1;
};

QString Text(const char* section, const char* text) {
    return gLangAdmin.Text(QString::fromUtf8(section), QString::fromUtf8(text));
}

// Picture of a node in the main window's image list.
int NodeImageIndex(const _DA_Kategory& entry) {
    if (entry.Level == 2) return 10;
    if (entry.Level != 1) return -1;
    switch (entry.Kind) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 4;
        case 4:
            return 5;
        case 5:
            return 8;
        case 6:
            return 7;
        case 7:
            return 6;
        case 8:
        case 9:
            return 16;
        default:
            return -1;
    }
}

// The breadcrumb's link that opens the pop-up menu of an entry's children.
QString ChildrenMenuLink(int id) {
    return QStringLiteral(" <a href=\"open_%1\"><IMG src=\"idx:0\"></a>").arg(id);
}

// Trailing blanks and control characters removed.
QString WithoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= 32) --end;
    return text.left(end);
}

// Adds the entries under parentId, each followed by its own children, as
// nodes under parentNode.
void AddTreeNodes(FilterTreeSink& view, QTreeWidgetItem* parentNode, int parentId,
                  const QHash<int, std::vector<_DA_Kategory*>>& children) {
    const auto under = children.constFind(parentId);
    if (under == children.constEnd()) return;
    for (_DA_Kategory* entry : *under) {
        entry->Node = view.AddNode(parentNode, entry->NodeCaption(), entry, NodeImageIndex(*entry));
        AddTreeNodes(view, entry->Node, entry->Id, children);
    }
}

}  // namespace

void _DA_Baza::BuildFilterTree() {
    Persons.Sort();
    Categories.Sort();
    Objects.Sort();
    Tree.Clear();

    TreeBuilder tree(Tree);
    tree.Group(1, Text("KOM", "Wszystkie dokumenty"), 1, QStringLiteral("0"));
    tree.Group(2, Text("KOM", "Ulubione"), 2, QStringLiteral("0"));

    const int category = tree.Group(3, Text("KOM_KAT", "Kategoria"), 3, QString());
    tree.Entry(category, Text("KOM_KAT", "- dowolna kategoria -"), QStringLiteral("*"));
    tree.Entry(category, Text("KOM_KAT", "- bez kategorii -"), QStringLiteral("-"));
    for (int i = 0; i < Categories.Count(); ++i) {
        const _DA_Kategoria* record = Categories.Item(i);
        tree.Entry(category, record->Name, record->Id);
    }

    const int priority = tree.Group(Text("KOM_PRIO", "Priorytet"), 4);
    tree.Entry(priority, Text("KOM_PRIO", "Wysoki"), QStringLiteral("0"));
    tree.Entry(priority, Text("KOM_PRIO", "Normalny"), QStringLiteral("1"));
    tree.Entry(priority, Text("KOM_PRIO", "Niski"), QStringLiteral("2"));

    const int files = tree.Group(Text("KOM_PLIKI", "Pliki"), 8);
    tree.Entry(files, Text("KOM_PLIKI", "Tak"), QStringLiteral("0"));
    tree.Entry(files, Text("KOM_PLIKI", "Nie"), QStringLiteral("1"));

    const int photos = tree.Group(Text("KOM_PLIKI", "Zdjęcia/Skany"), 9);
    tree.Entry(photos, Text("KOM_PLIKI", "Tak"), QStringLiteral("0"));
    tree.Entry(photos, Text("KOM_PLIKI", "Nie"), QStringLiteral("1"));

    const int persons = tree.Group(Text("KOM_OS", "Osoby"), 5);
    tree.Entry(persons, Text("KOM_OS", "- dowolna osoba -"), QStringLiteral("*"));
    tree.Entry(persons, Text("KOM_OS", "- bez osoby -"), QStringLiteral("-"));
    for (int i = 0; i < Persons.Count(); ++i) {
        const _DA_Osoba* record = Persons.Item(i);
        tree.Entry(persons, record->DisplayText(), record->Id);
    }

    const int objects = tree.Group(Text("KOM_OB", "Obiekty"), 6);
    tree.Entry(objects, Text("KOM_OB", "- dowolny obiekt -"), QStringLiteral("*"));
    tree.Entry(objects, Text("KOM_OB", "- bez obiektu -"), QStringLiteral("-"));
    for (int i = 0; i < Objects.Count(); ++i) {
        const _DA_Obiekt* record = Objects.Item(i);
        tree.Entry(objects, record->DisplayText(), record->Id);
    }

    const int validity = tree.Group(Text("KOM_WAZNOSC", "Ważność"), 7);
    const char* const validityCaptions[] = {
        "nie dotyczy",
        "ważne bezterminowo",
        "czasowe",
        "czasowe [po dacie ważności]",
        "czasowe [w dacie ważności]",
        "czasowe [30 dni do końca]",
        "czasowe [7 dni do końca]",
        "czasowe [1 dzień do końca]",
    };
    int value = 0;
    for (const char* caption : validityCaptions) {
        tree.Entry(validity, Text("KOM_WAZNOSC", caption), QString::number(value++));
    }
}

void _DA_Baza::FillFilterTreeView(FilterTreeSink& view, QTreeWidgetItem* parentNode, int parentId) {
    // The entries under each parent in the list's order, found in one pass
    // over the list rather than one pass per node.
    QHash<int, std::vector<_DA_Kategory*>> children;
    for (int i = 0; i < Tree.Count(); ++i) children[Tree.Item(i)->ParentId].push_back(Tree.Item(i));
    view.BeginUpdate();
    AddTreeNodes(view, parentNode, parentId, children);
    view.EndUpdate();
}

QString _DA_Baza::FilterPathText(int id, bool html, const QString& separator) const {
    const QString joint = WithoutTrailingBlanks(separator) + QLatin1Char(' ');
    const _DA_Kategory* entry = Tree.FindById(id);
    if (!entry) return QString();

    auto captionWithLink = [this](const _DA_Kategory& shown) {
        return Tree.ChildCount(shown.Id) > 0 ? shown.Caption + ChildrenMenuLink(shown.Id) : shown.Caption;
    };
    QString plain = entry->Caption;
    QString rich = captionWithLink(*entry);
    // Walk up to the group. The built tree is two levels deep; a broken or
    // circular parent chain in a hand-made list ends the walk.
    int steps = Tree.Count();
    for (const _DA_Kategory* parent = entry; parent->ParentId != 0 && steps-- > 0;) {
        parent = Tree.FindById(parent->ParentId);
        if (!parent) break;
        plain = parent->Caption + joint + plain;
        rich = captionWithLink(*parent) + joint + rich;
    }
    if (!html) return plain;
    return QStringLiteral("<a href=\"open_0\">[") + Text("KOM_Wybierz", "Wybierz") + QStringLiteral("]</a>") + joint +
           rich;
}
