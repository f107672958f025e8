#include "windows/record_dialog_parts.h"

#include "windows/labelled_edit.h"
#include "windows/record_look.h"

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
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button1);
    row->addWidget(button2);
    return row;
}
