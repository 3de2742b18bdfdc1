#include "ui/forms/gestion_message_simple_skin.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>

namespace orvane {

TGestionMessageSimpleSkin::TGestionMessageSimpleSkin(int32_t parametre)
    : TObjetInterfacable(true), FParametre(parametre) {}

bool TGestionMessageSimpleSkin::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionMessageSimple>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TGestionMessageSimpleSkin::ReponseParDefaut(TypeMessageSimple type) {
  return type == tmsConfirmation ? kResultatOui : kResultatOk;
}

bool TGestionMessageSimpleSkin::SansEcran() {
  return !qobject_cast<QApplication*>(QCoreApplication::instance()) ||
         QGuiApplication::platformName() == u"offscreen"_qs;
}

int32_t TGestionMessageSimpleSkin::MessageSimple(const QString& texte, const QString& titre,
                                                 TypeMessageSimple type) {
  if (SansEcran()) {
    QTextStream erreur(stderr);
    if (!titre.isEmpty()) erreur << titre << u" : "_qs;
    erreur << texte << Qt::endl;
    return ReponseParDefaut(type);
  }
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  switch (type) {
    case tmsConfirmation:
      return QMessageBox::question(parent, titre, texte, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
                     QMessageBox::Yes
                 ? kResultatOui
                 : kResultatNon;
    case tmsInformation:
      QMessageBox::information(parent, titre, texte);
      return kResultatOk;
    case tmsMessage:
      break;
  }
  QMessageBox::information(parent, QString(), texte);
  return kResultatOk;
}

}  // namespace orvane
