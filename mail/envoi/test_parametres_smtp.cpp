/*
 * Tests mail settings in two ways. Tester builds a one-mail batch from a copy of the edited
 * settings, sends it through the method the manager chooses, and turns an Exception into an error
 * result. The wait condition is both the callback that receives a server's answer and the
 * condition the wait polls; FTermine links the two roles, and once it is set later answers are
 * dropped. GetResultat and GetTrace are meant to be read after AttendreResultat.
 */
#include "mail/envoi/test_parametres_smtp.h"

#include "communication/interlocuteurs/curseur_ecran.h"
#include "foundation/base/format.h"
#include "foundation/network/poste_reseau.h"
#include "mail/envoi/envoi_courriers_html.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/registry/dictionnaire_extensions.h"

namespace orvane {

namespace {

// How often the wait for a server's test looks at the deadline.
constexpr int64_t kIntervalleAttenteTest = 1000;

// The HTML 4.0 document of the test mail: the subject as its title, one paragraph.
QString DocumentTest(const QString& sujet) {
  return u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
         "<html>\r\n"
         "  <head>\r\n"
         "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=us-ascii\">\r\n"
         "    <title>"_qs +
         sujet.toHtmlEscaped() +
         u"</title>\r\n"
         "  </head>\r\n"
         "  <body>\r\n"
         "    <p>"_qs +
         SCeciEstUnTest.Charger() + u"</p>\r\n"_qs + TCourrierHtml::FinHTML();
}

}  // namespace

TTestParametresSMTP::TTestParametresSMTP(IInformationApplication* informationApplication)
    : FInformationApplication(informationApplication) {}

QString TTestParametresSMTP::Sujet() const {
  return Format(SSujetTestEnvoiEMail, {NomDnsCompletPoste().toLower(), FInformationApplication->TitreComplet()});
}

IPtr<IResultat> TTestParametresSMTP::Tester(ICallbackEMail* callback) {
  try {
    // The confirmations below are set on this copy, so FParametresSmtp keeps its own flags.
    TypeParametresSmtp parametres = FParametresSmtp;
    TypeInfoExpediteurSmtp compte = GetInfoExpediteur(parametres.ComptesExpediteur);
    compte.Confirmes = true;
    // compte is a separate value; the confirmed account must be put back into the list to count in
    // the checks that follow.
    AjouterInfoExpediteur(parametres.ComptesExpediteur, compte);
    parametres.ConfigSmtp.Confirmes = true;
    Verifier(parametres);
    if (!FGestionnaireMethodeEnvoiEMail) throw Exception(SParametresEnvoiEmailsIncomplets.Charger());
    const TypeParametresEmail composants = ParametresEmail(FGestionnaireMethodeEnvoiEMail.get(), parametres);
    composants.Verifier();
    const QString sujet = Sujet();
    TEnvoiCourriersHtml envoi(FInformationApplication->TexteProduit(), FInformationApplication->TitreComplet(), false);
    TCourrierHtml* courrier = envoi.AjouterCourrier();
    courrier->AjouterDestinataireDeGenre(compte.NomEtAdresse, TypeGenreDestinataireEMail::gdeDirect);
    courrier->SetObjet(sujet);
    courrier->SetContenuHtml(DocumentTest(sujet));
    return envoi.EnvoyerTout(composants, false, FTraceur, true, callback);
  } catch (const Exception& e) {
    return IPtr<IResultat>(Creer<TErreur>(e.Message()));
  }
}

// ---- TConditionFinDAttenteTestSMTP

TConditionFinDAttenteTestSMTP::TConditionFinDAttenteTestSMTP(TSourceCompteur source, IAttente* attente)
    : TObjetInterfacable(true), FSource(std::move(source)), FAttente(attente), FEcheance(FSource() + kDelaiMaxMs) {}

// The comparison is strict: created at tick 5000, the deadline is 185000, so an answer at 185000
// is kept and one at 185001 is dropped.
void TConditionFinDAttenteTestSMTP::SurFinEnvoi(IResultat* resultat, const QString& trace) {
  // An answer after the deadline is ignored: the wait ends without one.
  if (FTermine || FSource() > FEcheance) return;
  FResultat = resultat;
  FTrace = trace;
  FTermine = true;
  // Before AttendreResultat has fetched a wait there may be nothing to wake; FTermine then ends
  // the wait when the condition is tested.
  if (FAttente) FAttente->Reveiller(nullptr);
}

bool TConditionFinDAttenteTestSMTP::EstAtteinte(bool arretDemande, bool) {
  // A requested stop ends the wait without setting FTermine; AttendreResultat sets it afterwards.
  if (!arretDemande && !FTermine) FTermine = FSource() > FEcheance;
  return arretDemande || FTermine;
}

void TConditionFinDAttenteTestSMTP::AttendreResultat() {
  if (!FAttente) FAttente = TSingletonDictionnaireExtensions::GetExtension<IAttente>();
  const int32_t curseur = CurseurEcran();
  DefinirCurseurEcran(kCurseurSablier);
  try {
    FAttente->Attendre(this, kIntervalleAttenteTest);
  } catch (...) {
    // The previous cursor comes back on the exception path too, before the exception goes on to
    // the caller.
    DefinirCurseurEcran(curseur);
    throw;
  }
  DefinirCurseurEcran(curseur);
  // Ended without an answer: a late one changes nothing.
  FTermine = true;
  // Callers thus get a non-null result after a timeout, a stop or a null answer.
  if (!FResultat) FResultat = IPtr<IResultat>(Creer<TErreur>(QString()));
}

IPtr<IResultat> TConditionFinDAttenteTestSMTP::GetResultat() { return FResultat; }

QString TConditionFinDAttenteTestSMTP::GetTrace() { return FTrace; }

bool TConditionFinDAttenteTestSMTP::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICallbackEMail, IConditionFinDAttenteTestSMTP, IConditionFinDAttente>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
