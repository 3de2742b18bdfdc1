#include "application/application_orvane_vcl.h"

#include "application/boucle/condition_attente_boucle_principale.h"
#include "application/messages/message_simple.h"
#include "application/boucle/proc_initialisation.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/values/reglages_regionaux.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

namespace orvane {

QString FormatDateCourtQuatreChiffres(const QString& formatCourant, const QString& separateur) {
  const QString f = formatCourant.toUpper();
  const qsizetype d = f.indexOf(u'D');
  const qsizetype m = f.indexOf(u'M');
  const qsizetype y = f.indexOf(u'Y');
  QString motif;
  if (y < m && m < d)
    motif = u"yyyy%1mm%1dd"_qs;
  else if (d < m && m < y)
    motif = u"dd%1mm%1yyyy"_qs;
  else
    motif = u"mm%1dd%1yyyy"_qs;
  return motif.arg(separateur);
}

// Hands every event of the main thread to TraiterMessage, and the loop's
// quit to SurQuitter.
class TApplicationOrvaneVcl::TFiltreMessages : public QObject {
 public:
  explicit TFiltreMessages(TApplicationOrvaneVcl* application) : FApplication(application) {}

  bool eventFilter(QObject* cible, QEvent* evenement) override {
    bool traite = false;
    FApplication->TraiterMessage(cible, evenement, traite);
    return traite;
  }

 private:
  TApplicationOrvaneVcl* FApplication;
};

TApplicationOrvaneVcl::~TApplicationOrvaneVcl() = default;

void TApplicationOrvaneVcl::Initialiser() {
  TApplicationOrvane::Initialiser();
  AdapterFormatDateCourt();
  ExecuterProcInitialisation();
  if (QCoreApplication* application = QCoreApplication::instance()) {
    FFiltre = std::make_unique<TFiltreMessages>(this);
    application->installEventFilter(FFiltre.get());
    QObject::connect(application, &QCoreApplication::aboutToQuit, FFiltre.get(), [this] { SurQuitter(); });
  }
  AjouterExtension(IAttente::IID, CreerAttente());
}

void TApplicationOrvaneVcl::Finaliser() {
  SupprimerExtension(IAttente::IID);
  FFiltre.reset();
  TApplicationOrvane::Finaliser();
}

IPtr<IAttente> TApplicationOrvaneVcl::CreerAttente() { return Creer<TAttenteApplicationSansFenetre>(); }

void TApplicationOrvaneVcl::AdapterFormatDateCourt() {
  // The rule reads the regional format, not the one it set before.
  FixerFormatDateCourt(QString());
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  FixerFormatDateCourt(FormatDateCourtQuatreChiffres(reglages.ShortDateFormat, reglages.DateSeparator));
}

void TApplicationOrvaneVcl::TraiterMessage(QObject* cible, QEvent* evenement, bool& /*traite*/) {
  // The application object hears of a change of the regional settings once.
  if (evenement->type() == QEvent::LocaleChange && cible == QCoreApplication::instance()) AdapterFormatDateCourt();
}

void DemanderFinApplication() {
  if (QCoreApplication* application = QCoreApplication::instance())
    QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
  // The waits of the main thread read the program-wide flag.
  SignalerApplicationTerminee();
}

void TApplicationOrvaneVcl::Terminer() {
  FTerminaisonDemandee = true;
  DemanderFinApplication();
}

void TApplicationOrvaneVcl::Executer() {
  try {
    try {
      Demarrer();
    } catch (const EAbort&) {
      Terminer();
    } catch (const Exception& e) {
      SignalerEchec();
      if (!e.Message().isEmpty()) AfficherMessage(e.Message(), 0, &Dictionnaire());
      Terminer();
    }
    // A quit request taken by a modal dialog's loop before the main loop ran
    // was dropped by Qt (it quits only a running main loop): ask again.
    if (FTerminaisonDemandee) Terminer();
    ExecuterBouclePrincipale();
  } catch (...) {
    Arreter();
    throw;
  }
  Arreter();
}

void TApplicationOrvaneVcl::Arreter() { TServicesApplication::Arreter(); }

void TApplicationOrvaneVcl::ErreurInitialisation(const QString& /*classe*/, const QString& message) {
  if (!message.isEmpty()) AfficherInformation(message, QString(), 0, &Dictionnaire());
}

void TApplicationOrvaneVcl::ErreurExecution(const QString& /*classe*/, const QString& message) {
  if (!message.isEmpty()) AfficherInformation(message, QString(), 0, &Dictionnaire());
}

void TApplicationOrvaneVcl::ErreurFinalisation(const QString& /*classe*/, const QString& /*message*/) {}

}  // namespace orvane
