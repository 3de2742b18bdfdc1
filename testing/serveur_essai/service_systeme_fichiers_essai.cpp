/*
 * Answers the file-system requests of a console from a folder tree on disk. A request enters
 * through its Async method, which hands Servir a handler; the handler turns the Windows path into
 * names with Noms, works on FArbre and returns a closure that holds the answer. Servir notes the
 * call, applies the scripted faults and sends that closure to the caller through FNotifications.
 * Refusals and system failures travel as Exception up to Servir, which turns them into
 * SurException. The list of declared shares, FPartages, decides which UNC paths resolve and
 * changes while the service runs. Attacher must have run with a server before an answer can leave.
 */
#include "testing/serveur_essai/service_systeme_fichiers_essai.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/fabrique_guid.h"
#include "foundation/systeme/chemins.h"
#include "foundation/values/date_time.h"
#include "pages/bases/attente_systeme_fichier_distance.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/serveur_essai/serveur_essai.h"

#include <QJsonArray>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace orvane::test {

namespace {

// Both separators are in the set, so a single name can never smuggle in a second path component,
// and the colon keeps a drive prefix out of a name.
constexpr QStringView kCaracteresInterdits = u"\\/:*?\"<>|";

QString Texte(const TGUID& id) { return id.ToString(); }

[[noreturn]] void Refuser(const QString& texte) { throw Exception(texte); }

[[noreturn]] void EchecSysteme(const QString& quoi, const QString& chemin) {
  // Copied first, because the string work below may itself change errno. For the same reason a
  // caller has to come here straight after the FArbre call that failed, with no other system call
  // in between.
  const int e = errno;
  if (e == ELOOP) Refuser(u"Le chemin « %1 » passe par un lien : refusé."_qs.arg(chemin));
  if (e == ENOENT) Refuser(u"Le chemin « %1 » est introuvable."_qs.arg(chemin));
  if (e == EEXIST) Refuser(u"« %1 » existe déjà."_qs.arg(chemin));
  if (e == EFBIG) Refuser(u"Le fichier « %1 » est trop volumineux."_qs.arg(chemin));
  Refuser(u"%1 « %2 » impossible : %3"_qs.arg(quoi, chemin, QString::fromLocal8Bit(std::strerror(e))));
}

bool EstCache(const QString& nom) { return nom.startsWith(u'.'); }

// A name the server accepts for an entry: no character that a Windows name refuses.
bool NomValide(const QString& nom) {
  // NomConfineValide judges the name for the confined tree; the search below then adds the Windows
  // rule. Resoudre applies both to each component below the disk or share, and VerifierNom to
  // names that arrive outside a path.
  if (!plateforme::NomConfineValide(nom)) return false;
  return std::none_of(kCaracteresInterdits.begin(), kCaracteresInterdits.end(),
                      [&nom](QChar c) { return nom.contains(c); });
}

// For names that a request carries beside its path: Noms checks the parent path only, so without
// this call such a name would reach FArbre unchecked.
void VerifierNom(const QString& nom) {
  if (!NomValide(nom)) Refuser(u"Nom incorrect : « %1 »."_qs.arg(nom));
}

// A modification time in seconds since 1970 as a local date-time.
TDateTime DateDe(double secondes) { return UTCEnLocal(25569.0 + secondes / 86400.0); }

// No filter at all accepts every name. "*.*" also accepts names without a dot, as on Windows.
// "*.txt" is compared as the ending ".txt" without regard to case, so "A.TXT" passes. A filter of
// another form, such as "data.txt" or "a*", matches nothing.
bool CorrespondAUnFiltre(const QString& nom, std::span<const QString> filtres) {
  if (filtres.empty()) return true;
  for (const QString& f : filtres) {
    if (f == u"*"_qs || f == u"*.*"_qs) return true;
    if (f.startsWith(u"*."_qs) && nom.endsWith(f.mid(1), Qt::CaseInsensitive)) return true;
  }
  return false;
}

// Builds the path text shown to the caller, not one used to open anything: "C:\" and "Data" give
// "C:\Data", with a single separator between them.
QString CheminFils(const QString& pere, const QString& nom) {
  return TPath::AvecSeparateurFinal(pere, TypeFormeChemin::Windows) + nom;
}

}  // namespace

// An unusable scenario stops the service here, at construction, instead of surfacing later as odd
// answers. Each declared share must already have its folder in the tree.
TServiceSystemeFichiersEssai::TServiceSystemeFichiersEssai(TListeProxiesServicesInvocables* proxies,
                                                           const TScenarioEssai& scenario)
    : TServiceAttacheServeurEssai(proxies),
      FMachine(scenario.systemeFichiers.machine.isEmpty() ? u"SERVEUR-ESSAI"_qs : scenario.systemeFichiers.machine),
      FDisques(scenario.systemeFichiers.disques),
      FDefauts(scenario.systemeFichiers.defauts),
      FAppels(scenario) {
  DeclarerMetaInfosGestionFichierADistance();
  const QString& racine = scenario.systemeFichiers.racine;
  // The tree has to be open before the loop below, which looks up the share folders in it.
  if (racine.isEmpty() || !FArbre.Ouvrir(racine))
    throw Exception(u"La racine du système de fichiers « %1 » ne peut pas être ouverte."_qs.arg(racine));
  for (const QString& partage : scenario.systemeFichiers.partages) {
    const QStringList parties = partage.mid(2).split(u'\\');
    plateforme::TypeEntreeConfinee e;
    // The order of the tests matters: the count of parts is checked before parties[0] and
    // parties[1] are read. "\\srv\pub" gives exactly srv and pub, while "\\srv" or "\\srv\pub\x"
    // is rejected.
    if (!EstCheminUNC(partage) || parties.size() != 2 || !NomValide(parties[0]) || !NomValide(parties[1]) ||
        !FArbre.Attributs({u"partages"_qs, parties[0], parties[1]}, e) || !e.dossier)
      throw Exception(u"Le partage « %1 » n'a pas de dossier dans l'arbre."_qs.arg(partage));
    // A share listed twice, even in another case, is kept once, in its first spelling.
    if (IndicePartage(partage) < 0) FPartages << partage;
  }
}

void TServiceSystemeFichiersEssai::EnregistrerProxies() {
  // One-way requests: the caller does not wait for the call.
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceNotifSystemeFichierADistance>()));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, true)).get());
}

// The contract's interface is answered here; any other identifier is left to the base service.
bool TServiceSystemeFichiersEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceNotifSystemeFichierADistance>(this, iid, objet) ||
         TServiceAttacheServeurEssai::GetInterface(iid, objet);
}

void TServiceSystemeFichiersEssai::Attacher(TServeurEssai* serveur) {
  TServiceAttacheServeurEssai::Attacher(serveur);
  // Detaching with a null server leaves FNotifications as it is, which is why Servir tests the
  // server as well before it answers.
  if (serveur) FNotifications = serveur->PublierNotifications(InfosInterfaceDe<IServiceNotifSystemeFichierADistance>());
}

// Both sides get a final separator before the comparison, so "\\srv\pub" and "\\SRV\Pub\" are the
// same share. The index holds only until FPartages changes.
qsizetype TServiceSystemeFichiersEssai::IndicePartage(const QString& partage) const {
  const QString cle = TPath::AvecSeparateurFinal(partage, TypeFormeChemin::Windows);
  for (qsizetype i = 0; i < FPartages.size(); ++i)
    if (TPath::AvecSeparateurFinal(FPartages[i], TypeFormeChemin::Windows).compare(cle, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

// Works on text alone and never touches the disk, so a resolved path may still not exist. On
// success noms holds at least one name: "c:\Data\x.txt" gives C, Data, x.txt, and "\\srv\pub\a"
// gives partages, srv, pub, a.
TCheminServiEssai TServiceSystemeFichiersEssai::Resoudre(const QString& chemin) const {
  TCheminServiEssai r;
  if (chemin.isEmpty()) {
    r.refus = u"Chemin vide."_qs;
    return r;
  }
  if (!TPath::AUnLecteur(chemin, TypeFormeChemin::Windows)) {
    r.refus = u"Le chemin « %1 » ne commence ni par un disque ni par un partage du serveur."_qs.arg(chemin);
    return r;
  }
  QString reste;
  if (chemin.startsWith(u"\\\\"_qs)) {
    // The two leading separators are dropped before the split, so the first two parts are server
    // and share and the rest is the path inside the share.
    const QStringList parties = chemin.mid(2).split(u'\\');
    if (!EstCheminUNC(chemin) || parties.size() < 2 ||
        IndicePartage(u"\\\\"_qs + parties[0] + u'\\' + parties[1]) < 0) {
      r.refus = u"Le partage de « %1 » n'est pas déclaré sur le serveur."_qs.arg(chemin);
      return r;
    }
    // The names come from the declared spelling, whose folder was found in the tree, not from the
    // caller's. A request for "\\SRV\PUB" thus still reaches partages/srv/pub where the file
    // system distinguishes case.
    const QString declare = FPartages[IndicePartage(u"\\\\"_qs + parties[0] + u'\\' + parties[1])];
    const QStringList d = declare.mid(2).split(u'\\');
    r.noms = {u"partages"_qs, d[0], d[1]};
    reste = parties.mid(2).join(u'\\');
  } else {
    // Upper case makes "c:\" and "C:\" lead to the same sub-folder.
    const QChar lettre = chemin[0].toUpper();
    const bool connu = std::any_of(FDisques.begin(), FDisques.end(),
                                   [lettre](const TDisqueScenarioEssai& d) { return d.lettre == lettre; });
    // "C:" alone is accepted as the disk's root, but "C:Data" is refused, since the third
    // character, when there is one, must be a separator. The size is tested before each index is
    // read.
    if (chemin.size() < 2 || chemin[1] != u':' || !connu || (chemin.size() > 2 && chemin[2] != u'\\')) {
      r.refus = u"Le disque de « %1 » est inconnu du serveur."_qs.arg(chemin);
      return r;
    }
    r.noms = {QString(lettre)};
    reste = chemin.mid(3);
  }
  // Only one final separator is forgiven: "C:\Data\" becomes Data, while a second one leaves an
  // empty component that the loop refuses.
  if (reste.endsWith(u'\\')) reste.chop(1);
  // The root of a disk or share is a valid path; noms then holds only the names of that root.
  if (reste.isEmpty()) return r;
  for (const QString& nom : reste.split(u'\\')) {
    if (!NomValide(nom)) {
      // The names gathered so far are dropped, so that a refused result never carries a usable
      // partial path.
      r.noms.clear();
      r.refus = u"Le chemin « %1 » contient un nom incorrect : « %2 »."_qs.arg(chemin, nom);
      return r;
    }
    r.noms << nom;
  }
  return r;
}

// Turns a refusal into an exception, so a handler can pass the result straight to FArbre; Servir
// catches it and answers the caller.
QStringList TServiceSystemeFichiersEssai::Noms(const QString& chemin) const {
  const TCheminServiEssai c = Resoudre(chemin);
  if (c.EstRefuse()) Refuser(c.refus);
  return c.noms;
}

// Every request goes through here. The handler runs at once, but its answer may be sent after this
// call has returned.
void TServiceSystemeFichiersEssai::Servir(const QString& methode, const TGUID& id, QJsonObject appel,
                                          const std::function<TReponse()>& traiter) {
  appel.insert(u"methode"_qs, methode);
  appel.insert(u"identifiant"_qs, Texte(id));
  // Noted before any work, so refused requests and those with a scripted fault are in the journal
  // too.
  FAppels.Noter(appel);
  TDefautSystemeFichiersEssai defaut;
  // The loop does not stop at the first match: when a method has several entries, the last one
  // applies.
  for (const auto& [nom, d] : FDefauts)
    if (nom == methode) defaut = d;
  TReponse reponse;
  // A scripted exception replaces the handler altogether, so the tree and the declared shares stay
  // unchanged for that request.
  if (!defaut.exception.isEmpty()) {
    reponse = [texte = defaut.exception](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
      n->SurException(i, texte);
    };
  } else {
    try {
      // Run before Servir returns, which is what lets handlers capture the request's parameters by
      // reference. The closure they return must own copies of what it sends, because a delayed
      // answer runs once those parameters are gone.
      reponse = traiter();
    } catch (const Exception& e) {
      reponse = [texte = e.Message()](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
        n->SurException(i, texte);
      };
    }
  }
  TServeurEssai* serveur = Serveur();
  // Without a server, a calling interlocutor or published notifications there is nobody to answer.
  // The request has already been carried out by then; only its answer is dropped.
  if (!serveur || !serveur->Interlocuteur() || !FNotifications) return;
  // Read during the call, while the caller is still the current one; a delayed answer could no
  // longer ask for it.
  const TGUID image = serveur->Interlocuteur()->GetIdInterlocuteurAppelant();
  const IPtr<IServiceNotifSystemeFichierADistance> notification =
      Interroger<IServiceNotifSystemeFichierADistance>(FNotifications.get());
  const auto envoyer = [serveur, image, notification, reponse, id, defaut] {
    serveur->EnvoyerA(image, [&] {
      // The stray answer goes first, under a fresh identifier, then the real one, then its repeat.
      // With both faults set the caller receives three notifications, and only the last two bear
      // its identifier.
      if (defaut.autreIdentifiant) reponse(notification.get(), TOvFactoryGUID::NouveauGUID());
      reponse(notification.get(), id);
      if (defaut.double_) reponse(notification.get(), id);
    });
  };
  // Zero or a negative delay sends the answer before the request method returns.
  if (defaut.retardMillisecondes <= 0) {
    envoyer();
    return;
  }
  // The service lives as long as the server's interlocutor; the timer is
  // tied to a guard that goes with the service.
  QTimer::singleShot(std::chrono::milliseconds(defaut.retardMillisecondes), FGarde.get(), envoyer);
}

// --- Requests

void TServiceSystemeFichiersEssai::GetInfosServeurAsync(const QString&, const TGUID& identifiantAppel) {
  Servir(u"GetInfosServeurAsync"_qs, identifiantAppel, {}, [this]() -> TReponse {
    TDisqueOuPartageDynArray disques;
    // The path is made from the letter, so C gives "C:\", a form that Resoudre accepts when the
    // console sends it back.
    for (const TDisqueScenarioEssai& d : FDisques) disques.push_back({d.nom, QString(d.lettre) + u":\\"_qs});
    TDisqueOuPartageDynArray partages;
    for (const QString& p : FPartages) partages.push_back({p, p});
    return [disques, partages, machine = FMachine](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
      n->SurReponseInfosServeurAsync(i, u"essai"_qs, u"ESSAI"_qs, machine, disques, partages);
    };
  });
}

void TServiceSystemeFichiersEssai::GetPartageMemorisesAsync(const QString&, const TGUID& identifiantAppel) {
  Servir(u"GetPartageMemorisesAsync"_qs, identifiantAppel, {}, [this]() -> TReponse {
    TDisqueOuPartageDynArray partages;
    // A share has no name of its own here: its UNC text serves as both name and path.
    for (const QString& p : FPartages) partages.push_back({p, p});
    return [partages](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
      n->SurReponsePartageMemorisesAsync(i, partages);
    };
  });
}

// A missing entry, a link or the wrong kind answers false, whereas a path that Resoudre refuses
// answers SurException.
void TServiceSystemeFichiersEssai::EstUnCheminAccessibleAsync(const QString&, const TGUID& identifiantAppel,
                                                              const QString& chemin, bool cheminEstUnFichier,
                                                              bool verifierDroitEcrire) {
  Servir(u"EstUnCheminAccessibleAsync"_qs, identifiantAppel,
         {{u"chemin"_qs, chemin}, {u"fichier"_qs, cheminEstUnFichier}, {u"ecriture"_qs, verifierDroitEcrire}},
         [&]() -> TReponse {
           const QStringList noms = Noms(chemin);
           plateforme::TypeEntreeConfinee e;
           // The inequality demands the expected kind: a folder passes when a folder is asked for,
           // and a file when a file is.
           bool accessible = FArbre.Attributs(noms, e) && !e.lien && e.dossier != cheminEstUnFichier;
           // For a file the right is tested on its parent folder, since saving creates a new file
           // there and renames it: "C:\Data\x.txt" tests C, Data. The kind test above ensures that
           // the last name removed is an entry's own.
           if (accessible && verifierDroitEcrire)
             accessible = FArbre.PeutEcrire(cheminEstUnFichier ? noms.mid(0, noms.size() - 1) : noms);
           return [accessible](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
             n->SurReponseEstUnCheminAccessibleAsync(i, accessible);
           };
         });
}

void TServiceSystemeFichiersEssai::TesterDroitEcritureFichierAsync(const QString&, const TGUID& identifiantAppel,
                                                                   const QString& cheminComplet) {
  Servir(u"TesterDroitEcritureFichierAsync"_qs, identifiantAppel, {{u"chemin"_qs, cheminComplet}}, [&]() -> TReponse {
    const QStringList noms = Noms(cheminComplet);
    // The file need not exist, as only its folder is tested. A bare disk such as "C:\" gives one
    // name and has no parent to test, so it answers false. A denied right is a normal answer with
    // a text, not an exception.
    const bool ok = noms.size() > 1 && FArbre.PeutEcrire(noms.mid(0, noms.size() - 1));
    const QString texte = ok ? QString() : u"Droit d'écriture refusé sur « %1 »."_qs.arg(cheminComplet);
    return [ok, texte](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
      n->SurReponseTestDroitEcritureFichierAsync(i, ok, texte);
    };
  });
}

void TServiceSystemeFichiersEssai::GetRepertoiresFilsAsync(const QString&, const TGUID& identifiantAppel,
                                                           const QString& repertoirePere, bool fichiersCaches) {
  Servir(u"GetRepertoiresFilsAsync"_qs, identifiantAppel,
         {{u"chemin"_qs, repertoirePere}, {u"caches"_qs, fichiersCaches}}, [&]() -> TReponse {
           std::vector<plateforme::TypeEntreeConfinee> entrees;
           if (!FArbre.Lister(Noms(repertoirePere), entrees)) EchecSysteme(u"Lecture du dossier"_qs, repertoirePere);
           QStringList fils;
           // Files and links are left out; hidden folders appear only on request.
           for (const plateforme::TypeEntreeConfinee& e : entrees)
             if (e.dossier && !e.lien && (fichiersCaches || !EstCache(e.nom))) fils << e.nom;
           fils.sort(Qt::CaseInsensitive);
           std::vector<QString> chemins;
           // The answer holds full paths, ready to be sent back as the next request, unlike
           // GetRepertoiresEtFichiersAsync, which returns bare names.
           for (const QString& f : fils) chemins.push_back(CheminFils(repertoirePere, f));
           return [chemins](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
             n->SurReponseRepertoiresFilsAsync(i, chemins);
           };
         });
}

void TServiceSystemeFichiersEssai::GetRepertoiresEtFichiersAsync(const QString&, const TGUID& identifiantAppel,
                                                                 const QString& repertoirePere,
                                                                 std::span<const QString> filtresParam,
                                                                 bool fichiersCaches) {
  QJsonArray filtres;
  for (const QString& f : filtresParam) filtres.append(f);
  Servir(u"GetRepertoiresEtFichiersAsync"_qs, identifiantAppel,
         {{u"chemin"_qs, repertoirePere}, {u"filtres"_qs, filtres}, {u"caches"_qs, fichiersCaches}}, [&]() -> TReponse {
           std::vector<plateforme::TypeEntreeConfinee> entrees;
           if (!FArbre.Lister(Noms(repertoirePere), entrees)) EchecSysteme(u"Lecture du dossier"_qs, repertoirePere);
           TFichierOuRepertoireDynArray contenu;
           for (const plateforme::TypeEntreeConfinee& e : entrees) {
             if (e.lien || (!fichiersCaches && EstCache(e.nom))) continue;
             // Filters apply to files only; folders stay in the list whatever the filter, so the
             // console can still go down into them.
             if (!e.dossier && !CorrespondAUnFiltre(e.nom, filtresParam)) continue;
             contenu.push_back({!e.dossier, e.nom, static_cast<int64_t>(e.taille), DateDe(e.secondesEcriture)});
           }
           // Folders and files are sorted together by name, not in two groups. The order of names
           // that differ only in case is unspecified.
           std::sort(contenu.begin(), contenu.end(),
                     [](const TypeFichierOuRepertoire& a, const TypeFichierOuRepertoire& b) {
                       return a.Nom.compare(b.Nom, Qt::CaseInsensitive) < 0;
                     });
           return [contenu](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
             n->SurReponseRepertoiresEtFichiersAsync(i, contenu);
           };
         });
}

void TServiceSystemeFichiersEssai::CreerDossierAsync(const QString&, const TGUID& identifiantAppel,
                                                     const QString& dossierPere, const QString& nouveauRepertoire) {
  Servir(u"CreerDossierAsync"_qs, identifiantAppel, {{u"chemin"_qs, dossierPere}, {u"nom"_qs, nouveauRepertoire}},
         [&]() -> TReponse {
           const QStringList noms = Noms(dossierPere);
           // The new name must be a single component: "a\b" is refused here, so one request
           // creates at most one level.
           VerifierNom(nouveauRepertoire);
           if (!FArbre.CreerDossier(noms + QStringList{nouveauRepertoire}))
             EchecSysteme(u"Création du dossier"_qs, CheminFils(dossierPere, nouveauRepertoire));
           return [](IServiceNotifSystemeFichierADistance* n, const TGUID& i) { n->SurReponseCreerDossierAsync(i); };
         });
}

void TServiceSystemeFichiersEssai::RenommerDossierAsync(const QString&, const TGUID& identifiantAppel,
                                                        const QString& dossierPere, const QString& ancienNom,
                                                        const QString& nouveauNom) {
  Servir(u"RenommerDossierAsync"_qs, identifiantAppel,
         {{u"chemin"_qs, dossierPere}, {u"ancien"_qs, ancienNom}, {u"nouveau"_qs, nouveauNom}}, [&]() -> TReponse {
           const QStringList noms = Noms(dossierPere);
           // Both names are checked and both are taken in the same parent, so a rename cannot move
           // the folder elsewhere.
           VerifierNom(ancienNom);
           VerifierNom(nouveauNom);
           if (!FArbre.Renommer(noms, ancienNom, nouveauNom))
             EchecSysteme(u"Renommage du dossier"_qs, CheminFils(dossierPere, ancienNom));
           return [](IServiceNotifSystemeFichierADistance* n, const TGUID& i) { n->SurReponseRenommerDossierAsync(i); };
         });
}

void TServiceSystemeFichiersEssai::DeclarerPartageAsync(const QString&, const TGUID& identifiantAppel,
                                                        const QString& partageParam) {
  Servir(u"DeclarerPartageAsync"_qs, identifiantAppel, {{u"chemin"_qs, partageParam}}, [&]() -> TReponse {
    QString partage = partageParam;
    // FPartages keeps shares without a final separator, the form that Resoudre splits into server
    // and share and that the console receives in the lists.
    if (partage.endsWith(u'\\')) partage.chop(1);
    const QStringList parties = partage.mid(2).split(u'\\');
    plateforme::TypeEntreeConfinee e;
    if (!EstCheminUNC(partage) || parties.size() != 2 || !NomValide(parties[0]) || !NomValide(parties[1]) ||
        !FArbre.Attributs({u"partages"_qs, parties[0], parties[1]}, e) || !e.dossier || e.lien)
      Refuser(u"Le partage « %1 » est introuvable."_qs.arg(partageParam));
    // Declaring a known share again succeeds and changes nothing. The folder must already exist; a
    // declaration never creates it.
    if (IndicePartage(partage) < 0) FPartages << partage;
    return [](IServiceNotifSystemeFichierADistance* n, const TGUID& i) { n->SurReponseDeclarerPartageAsync(i); };
  });
}

void TServiceSystemeFichiersEssai::SupprimerDeclarationPartageAsync(const QString&, const TGUID& identifiantAppel,
                                                                    const QString& partage) {
  Servir(u"SupprimerDeclarationPartageAsync"_qs, identifiantAppel, {{u"chemin"_qs, partage}}, [&]() -> TReponse {
    const qsizetype i = IndicePartage(partage);
    if (i < 0) Refuser(u"Le partage « %1 » n'est pas déclaré."_qs.arg(partage));
    // Only the declaration goes; the folder and its files remain. From then on Resoudre refuses
    // paths of this share until it is declared again.
    FPartages.removeAt(i);
    return [](IServiceNotifSystemeFichierADistance* n, const TGUID& id) {
      n->SurReponseSupprimerDeclarationPartageAsync(id);
    };
  });
}

void TServiceSystemeFichiersEssai::RecupererContenuFichierAsync(const QString&, const TGUID& identifiantAppel,
                                                                const QString& chemin) {
  Servir(u"RecupererContenuFichierAsync"_qs, identifiantAppel, {{u"chemin"_qs, chemin}}, [&]() -> TReponse {
    QByteArray contenu;
    // The limit passed to Lire is the same constant that EnregistrerContenuFichierAsync checks on
    // saving.
    if (!FArbre.Lire(Noms(chemin), static_cast<uint64_t>(kTailleMaxContenuFichierADistance), contenu))
      EchecSysteme(u"Lecture du fichier"_qs, chemin);
    return [contenu](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
      n->SurReponseRecupererContenuFichierAsync(i, contenu);
    };
  });
}

void TServiceSystemeFichiersEssai::EnregistrerContenuFichierAsync(const QString&, const TGUID& identifiantAppel,
                                                                  const QString& chemin, const TBytes& contenu) {
  Servir(u"EnregistrerContenuFichierAsync"_qs, identifiantAppel,
         {{u"chemin"_qs, chemin}, {u"taille"_qs, static_cast<qint64>(contenu.size())}}, [&]() -> TReponse {
           // Tested before the path is resolved, so oversized contents never reach the tree. A
           // size equal to the limit is accepted.
           if (contenu.size() > kTailleMaxContenuFichierADistance)
             Refuser(u"Le fichier « %1 » est trop volumineux."_qs.arg(chemin));
           const QStringList noms = Noms(chemin);
           // A bare disk gives a single name and has no file name to write.
           if (noms.size() < 2) Refuser(u"« %1 » n'est pas un fichier."_qs.arg(chemin));
           if (!FArbre.Ecrire(noms, contenu)) EchecSysteme(u"Écriture du fichier"_qs, chemin);
           // The flag is true in each answer sent here, since a failure has already left through
           // SurException.
           return [](IServiceNotifSystemeFichierADistance* n, const TGUID& i) {
             n->SurReponseEnregistrerContenuFichierAsync(i, true);
           };
         });
}

TServiceSystemeFichiersEssai* SystemeFichiersEssai(const TListeProxiesServicesInvocables& proxies) {
  IPtr<IServiceNotifSystemeFichierADistance> service;
  // The lookup goes by the contract, which another class may implement too; the cast then gives
  // nullptr. The caller receives a plain pointer without a reference, valid only while the service
  // lives.
  if (!proxies.TryGetService(service)) return nullptr;
  return dynamic_cast<TServiceSystemeFichiersEssai*>(service.get());
}

}  // namespace orvane::test
