// The About window "AboutForm": the program's name, version and the maker's
// contacts, the maker's other products, and the help text "readme.txt" of the
// program's directory, read again at every opening.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace sorvinta {

class Memo;

class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    QPushButton* BitBtn1;
    Memo* HelpText;
    QLabel* Label1;
    QLabel* Label14;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;

    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildAboutPage();
    void fitAboutPage();
    void buildProductsPage();
    void buildHelpPage();
    void buildBottomPanel();

    bool shownBefore_ = false;
};

extern TAboutForm* AboutForm;

} // namespace sorvinta
