/*
 * Decides what the user sees when an exception reaches the graphical program, and sends an error
 * report when the user asks for one. TraiterException classifies the exception and opens the
 * matching window; the dialog's action then leads through EnvoyerRapportException to
 * EnvoyerRapport, which gathers the values and hands them to the report service. The windows and
 * the calculator of the support mail method are program-wide values held in function-local
 * statics. The windows must be installed before a manager is constructed, because the constructor
 * binds itself through them only once.
 */
#include "assistance/gestion_rapport_erreur_app_graphique.h"

#include "application/parametres/options_orvane.h"
#include "assistance/courrier_assistance_utile.h"
#include "assistance/infos_orvane.h"
#include "assistance/service_rapport_erreur.h"
#include "foundation/base/exceptions.h"
#include "foundation/network/poste_reseau.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/text/chaines.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStorageInfo>
#include <QSysInfo>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// Built at first use, so it can be called during static initialisation of other units. The
// reference lets the installer replace the value in place; no lock protects it.
TypeAffichageRapportErreur& Affichage() {
  static TypeAffichageRapportErreur affichage;
  return affichage;
}

bool SurDisqueDistant() {
  static const QStringList distants{u"nfs"_qs,        u"nfs4"_qs, u"cifs"_qs, u"smb3"_qs, u"smbfs"_qs,
                                    u"fuse.sshfs"_qs, u"9p"_qs,   u"afs"_qs,  u"ceph"_qs, u"glusterfs"_qs};
  const QStorageInfo volume(QCoreApplication::applicationFilePath());
  // Looks at the volume that holds the executable, not the current directory. The type must match
  // an entry exactly, which is why "nfs" and "nfs4" are both listed; an unknown volume counts as
  // local.
  return volume.isValid() && distants.contains(QString::fromLatin1(volume.fileSystemType()));
}

QString NomClasse(const std::exception& e) {
  if (const auto* exception = dynamic_cast<const Exception*>(&e)) return QString::fromLatin1(exception->ClassName());
  // An exception from outside the project's hierarchy, such as std::bad_alloc, is reported under
  // this general name; its message is what tells it apart.
  return u"std::exception"_qs;
}

IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA>& Calculateur() {
  static IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> calculateur;
  return calculateur;
}

}  // namespace

QString AdresseRapportErreur(const QString& urlEditeur) {
  const auto& essai = OptionsCommunProduits().RapportErreurTest;
  return essai.urlactive ? essai.url : urlEditeur;
}

QString AdresseErreur(const std::exception& e) {
  const auto* exception = dynamic_cast<const Exception*>(&e);
  return DecrireAdresseCode(exception ? exception->Adresse() : nullptr, true);
}

TypeValeursRapportErreur IdentiteRapportErreur(IInformationApplication* information) {
  TypeValeursRapportErreur identite;
  identite.NomProduit = information->Nom();
  identite.NomComposant = information->DossierGenre();
  identite.PaysDistrib = CodePays(information->Pays());
  for (const uint32_t numero : information->Version().Numeros) identite.Version.push_back(static_cast<int32_t>(numero));
  const TypePlateforme plateforme = information->Plateforme();
  identite.Plateforme = plateforme == win64 || plateforme == osx64 ? u"64bit"_qs : u"32bit"_qs;
  return identite;
}

TGestionRapportErreur::TGestionRapportErreur(TypeDestinationRapportErreur destination,
                                             std::vector<TClasseException> classesIgnorees,
                                             std::vector<TClasseException> classesMessageSimple)
    : TObjetInterfacable(true),
      FDestination(std::move(destination)),
      FClassesIgnorees(std::move(classesIgnorees)),
      FClassesMessageSimple(std::move(classesMessageSimple)) {}

bool TGestionRapportErreur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionRapportErreur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TGestionRapportErreur::AbonnerFournisseur(IFournisseurInformationsRapportErreur* fournisseur) {
  // Null is ignored, but duplicates are not detected: a provider subscribed twice is asked twice
  // and needs two calls to DesabonnerFournisseur to be gone.
  if (fournisseur) FFournisseurs.emplace_back(fournisseur);
}

void TGestionRapportErreur::DesabonnerFournisseur(IFournisseurInformationsRapportErreur* fournisseur) {
  // Compares object addresses and removes the first match; an unknown provider changes nothing.
  const auto trouve =
      std::find_if(FFournisseurs.begin(), FFournisseurs.end(), [&](const auto& f) { return f.get() == fournisseur; });
  if (trouve != FFournisseurs.end()) FFournisseurs.erase(trouve);
}

TTraitementException TGestionRapportErreur::Classer(const std::exception& e) const {
  return ClasserException(e, FClassesIgnorees, FClassesMessageSimple);
}

void TGestionRapportErreur::EnvoyerRapport(const QString& className, const QString& message, const QString& adresse,
                                           const QDateTime& premiere, const QDateTime& date, int32_t nombre,
                                           const QString& commentaire) {
  try {
    IPtr<ISessionsClientsHttp> sessions = FDestination.SessionsHttp;
    // Looked up for each report and kept in a local variable, so a pool registered after the
    // manager was created is still found. With no pool at all the report is dropped silently.
    if (!sessions) TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGetExtension(sessions);
    if (!sessions) return;
    QMap<QString, QString> informations;
    // The providers fill one shared map in the order of their subscription. They must not
    // subscribe or unsubscribe during this call, as that would invalidate the iteration over the
    // vector.
    for (const auto& fournisseur : FFournisseurs) fournisseur->AjouterInformations(informations);
    TypeValeursRapportErreur identite = FDestination.Identite;
    IPtr<IInformationApplication> information;
    // An empty product name marks an identity that was not supplied. It is then replaced as a
    // whole, not field by field; when no application identity is registered, the one from the
    // destination is used as it stands.
    if (identite.NomProduit.isEmpty() &&
        TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGetExtension(information))
      identite = IdentiteRapportErreur(information.get());
    // Set before the copy, so that both the service, built from identite, and the posted values
    // carry the address. The fields filled in below exist only in valeurs.
    identite.AdresseErreur = adresse;
    TypeValeursRapportErreur valeurs = identite;
    valeurs.IdClient = informations.value(u"IdClient"_qs);
    valeurs.Os = QSysInfo::prettyProductName() + u' ' + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
    valeurs.IdMachine = NomDnsCompletPoste();
    valeurs.FormatDecimal = QLocale().decimalPoint();
    valeurs.AffichageCourant = informations.value(u"AffichageCourant"_qs);
    valeurs.Admin = EstMembreAdministrateurs();
    valeurs.DisqueDistant = SurDisqueDistant();
    valeurs.Debug = OptionsCommunProduits().debug;
    valeurs.ClassName = className;
    valeurs.CauseTechnique = message;
    valeurs.DateErreur = date;
    // The number of occurrences and the date of the first one reach the report only through this
    // text; DateErreur holds just the date passed for this report.
    valeurs.Commentaire = CommentaireAvecRepetitions(commentaire, nombre, premiere);
    const IPtr<TServiceRapportErreur> service(Creer<TServiceRapportErreur>(sessions.get(), identite));
    service->Envoyer(AdresseRapportErreur(FDestination.Url), valeurs);
  } catch (...) {
    // A report never adds an error of its own.
  }
}

TypeAffichageRapportErreur InstallerAffichageRapportErreur(TypeAffichageRapportErreur affichage) {
  // Returning the previous windows lets a caller put them back later. Managers that already exist
  // keep the binding made by the earlier Lier, but use the new windows from their next exception
  // on.
  return std::exchange(Affichage(), std::move(affichage));
}

TGestionRapportErreurAppGraphique::TGestionRapportErreurAppGraphique(TypeDestinationRapportErreur destination,
                                                                     std::vector<TClasseException> classesIgnorees,
                                                                     std::vector<TClasseException> classesMessageSimple)
    : TGestionRapportErreur(std::move(destination), std::move(classesIgnorees), std::move(classesMessageSimple)) {
  // The token is kept as a member because the binding lasts as long as it does. Without a Lier
  // function the manager works only when TraiterException is called directly.
  if (Affichage().Lier) FLiaison = Affichage().Lier(this);
}

void TGestionRapportErreurAppGraphique::TraiterException(TObject*, const std::exception& e) {
  // A copy, also captured by the action below, so that installing other windows while the dialog
  // is open does not change the functions in use.
  const TypeAffichageRapportErreur affichage = Affichage();
  const QString message = MessageException(e);
  switch (Classer(e)) {
    case TTraitementException::Ignoree: return;
    case TTraitementException::MessageSimple:
      // An exception with an empty message is passed over silently here, as if it were ignored.
      if (!message.isEmpty() && affichage.MessageSimple) affichage.MessageSimple(message);
      return;
    case TTraitementException::Rapport: break;
  }
  if (!affichage.Dialogue) return;
  // Points to the caller's exception without owning it, so it is valid only until this method
  // returns.
  FExceptionAffichee = &e;
  // Taken before the dialog opens: the report gives the time of the error, not the moment when the
  // user chose to send it.
  FDateException = QDateTime::currentDateTime();
  // Clears both members on every way out, including an exception thrown by the dialog, so that no
  // pointer to a destroyed exception remains.
  struct Fin {
    TGestionRapportErreurAppGraphique* g;
    ~Fin() {
      g->FExceptionAffichee = nullptr;
      g->FDateException = QDateTime();
    }
  } fin{this};
  affichage.Dialogue(message, [this, affichage] {
    // The action may have been stored and called after the dialog closed; the pointer is null by
    // then and nothing is sent.
    if (!FExceptionAffichee) return;
    QString commentaire;
    // Cancelling the comment does not cancel the report: it goes with an empty comment, and text
    // the window may already have written is discarded.
    if (!affichage.SaisirCommentaire || !affichage.SaisirCommentaire(commentaire)) commentaire.clear();
    EnvoyerRapportException(*FExceptionAffichee, FDateException, commentaire);
  });
}

void TGestionRapportErreurAppGraphique::EnvoyerRapportException(const std::exception& e, const QDateTime& date,
                                                                const QString& commentaire) {
  // EnvoyerRapport has its own catch, but its arguments are computed before it is entered; this
  // one covers a failure while describing the exception.
  try {
    // A single occurrence: no first date, and a count of 1.
    EnvoyerRapport(NomClasse(e), MessageException(e), AdresseErreur(e), QDateTime(), date, 1, commentaire);
  } catch (...) {
    // Swallowed: the user already sees the error.
  }
}

bool TCalculateurStrategieApplicativeMethodeEnvoiCAStatique::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICalculateurStrategieApplicativeMethodeEnvoiCA>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> CalculateurStrategieMethodeEnvoiCA() { return Calculateur(); }

IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> DefinirCalculateurStrategieMethodeEnvoiCA(
    ICalculateurStrategieApplicativeMethodeEnvoiCA* calculateur) {
  // The previous calculator is handed back to the caller, who can restore it. Passing null leaves
  // the program without one.
  return std::exchange(Calculateur(), IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA>(calculateur));
}

void InstallerCreationsAssistance(TypeCreationsServicesConsole& creations) {
  // The integer is cast without a range check, so the caller must pass a value of the enumeration:
  // 1 gives SME_ForcerEnvoiHttp. Each call replaces the program's calculator.
  creations.StrategieEnvoiAssistance = [](int32_t valeur) {
    DefinirCalculateurStrategieMethodeEnvoiCA(Creer<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(
        static_cast<TypeStrategieMethodeEnvoiCA>(valeur)));
  };
  // Built with the default arguments: the session pool and the product identity are looked up when
  // a report is sent, and no exception class is given special treatment. Because construction
  // binds the manager, the windows must be installed before this maker runs.
  creations.GestionRapportErreur = []() -> IPtr<IGestionRapportErreur> {
    return Creer<TGestionRapportErreurAppGraphique>();
  };
  creations.AssistanceAPropos = []() -> IPtr<IAssistanceAPropos> { return Creer<TAssistanceAPropos>(); };
  creations.CourrierAssistanceUtile = []() -> IPtr<IInterface> {
    return IPtr<ICourrierAssistanceUtile>(Creer<TLanceurCourrierAssistance>());
  };
}

}  // namespace orvane
