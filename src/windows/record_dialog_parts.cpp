/*
 * Builds the widgets the record windows share: named edits and memos given the record look, a row
 * of two buttons, and a grid of five custom field pairs. The layouts are returned without a
 * parent, so the caller must install them; the buttons and edits come back through out-parameters.
 */
#include "windows/record_dialog_parts.h"

#include "windows/controls/labelled_edit.h"
#include "windows/record_look.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

LabelledEdit* NewRecordEdit(const QString& name, const QString& caption, QWidget* parent) {
    auto* edit = new LabelledEdit(name, caption, parent);
    ApplyRecordLook(edit);
    return edit;
}

QPlainTextEdit* NewRecordMemo(const QString& name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus to the next field instead of typing a tab character.
    memo->setTabChangesFocus(true);
    ApplyRecordLook(memo);
    return memo;
}

QLabel* NewNamedLabel(const QString& name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QBoxLayout* NewSaveCloseRow(QWidget* parent, QPushButton*& button1, QPushButton*& button2) {
    button1 = new QPushButton(QStringLiteral("Zapisz"), parent);
    button1->setObjectName(QStringLiteral("Button1"));
    button2 = new QPushButton(QStringLiteral("Zamknij"), parent);
    button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* button : {button1, button2}) {
        // Without auto-default, Enter in an edit presses neither button.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }
    auto* row = new QHBoxLayout;
    // The stretch added first pushes both buttons to the right edge.
    row->addStretch();
    row->addWidget(button1);
    row->addWidget(button2);
    return row;
}

QGridLayout* NewCustomFieldGrid(QWidget* parent, const std::array<LabelledEdit**, 5>& labels,
                                const std::array<LabelledEdit**, 5>& values, const QString& labelCaption,
                                const QString& valueCaption) {
    // Row 0 holds the captions, which only the first pair gets; rows 1 to 5 hold the fields. For n
    // = 2 the edits are named AdvEditWlPole3_L and AdvEditWlPole3_V and sit in row 3. Each array
    // entry must point to a pointer to fill.
    auto* grid = new QGridLayout;
    for (int n = 0; n < 5; ++n) {
        const QString number = QString::number(n + 1);
        const bool first = n == 0;
        LabelledEdit* label =
            NewRecordEdit(QStringLiteral("AdvEditWlPole%1_L").arg(number), first ? labelCaption : QString(), parent);
        LabelledEdit* value =
            NewRecordEdit(QStringLiteral("AdvEditWlPole%1_V").arg(number), first ? valueCaption : QString(), parent);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (const auto& [edit, column] : {std::pair{label, 0}, std::pair{value, 1}}) {
            // A field without a caption keeps its label to itself, hidden,
            // so that it never shows up when the field does.
            if (edit->EditLabel()->text().isEmpty()) {
                edit->EditLabel()->setParent(edit);
                edit->EditLabel()->hide();
            } else
                grid->addWidget(edit->EditLabel(), 0, column);
            grid->addWidget(edit, n + 1, column);
        }
        *labels[n] = label;
        *values[n] = value;
    }
    // The value column takes twice the label column's share of spare width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    return grid;
}
