// The main window's print view: the HTML page of the table in front and the column chooser.
#include "ui/Unit1.h"

void TCsvViewerForm::btnPrintView1Click() {}

void TCsvViewerForm::pmSelectColumn1Click(QWidget*) {}
