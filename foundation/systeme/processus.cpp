/*
 * Decides whether a file is a program to start directly or something for the desktop's opener, and
 * waits for started programs. LancerProcessusEtAttendre obtains the handle from LancerProcessus,
 * then either blocks on it or gives an IAttente a condition that it tests repeatedly. Both ways
 * finish by reaping the process, after killing it if its time has run out.
 */
#include "foundation/systeme/processus.h"

#include "foundation/base/format.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/lancement_processus.h"

#include <QFile>

#include <cerrno>

namespace orvane {

namespace {

bool EstAdresse(const QString& fichier) {
  const qsizetype deuxPoints = fichier.indexOf(u':');
  if (deuxPoints <= 1) return false;
  for (qsizetype i = 0; i < deuxPoints; ++i) {
    const QChar c = fichier[i];
    if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) return false;
  }
  return true;
}

// Enables the windows again on every way out.
class FenetresDesactivees {
 public:
  // The list returned here has to go back to the same IAttente, which is why the object can be
  // neither copied nor assigned.
  explicit FenetresDesactivees(IAttente* attente) : attente_(attente) {
    if (attente_) liste_ = attente_->DesactiverFenetres();
  }
  ~FenetresDesactivees() {
    if (attente_) attente_->ReactiverFenetres(liste_);
  }
  FenetresDesactivees(const FenetresDesactivees&) = delete;
  FenetresDesactivees& operator=(const FenetresDesactivees&) = delete;

 private:
  IAttente* attente_;
  void* liste_ = nullptr;
};

// Ends the process and waits for it to go.
void Terminer(THandle handle) {
  // Killing alone would leave an ended child in the process table; reaping removes it.
  plateforme::TerminerProcessus(handle);
  plateforme::RecolterProcessus(handle);
}

}  // namespace

TConditionAttenteFinProcessus::TConditionAttenteFinProcessus(IHandle* processus, int64_t delai)
    : TObjetInterfacable(true), FProcessus(processus) {
  // The limit is stored as an instant, not a duration; the maximum value left in place otherwise
  // means no limit.
  if (delai > 0) FEcheance = CompteurCourant() + delai;
}

bool TConditionAttenteFinProcessus::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionAttenteFinProcessus>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// The order of the tests settles ties: a process that has already ended reports its real exit code
// even if a stop is requested or the limit has passed at the same moment, and a stop takes
// precedence over the limit.
bool TConditionAttenteFinProcessus::EstAtteinte(bool arretDemande, bool /*avantBlocage*/) {
  // Once reached, the result is frozen and the handle is not queried again, as the process may
  // already have been reaped.
  if (FAtteinte) return true;
  const THandle handle = FProcessus ? FProcessus->GetHandle() : kHandleInvalide;
  bool termine = false;
  uint32_t code = 0;
  if (!plateforme::LireCodeSortieProcessus(handle, termine, code)) {
    // A process that cannot be asked any more has nothing left to wait for.
    FAtteinte = true;
  } else if (termine) {
    FExitCode = code;
    FAtteinte = true;
    // Reaping comes after the exit code has been read and stored.
    plateforme::RecolterProcessus(handle);
  } else if (arretDemande) {
    // FExitCode keeps its 0 here, so only FInterrompu tells this case from a normal end.
    FInterrompu = true;
    FAtteinte = true;
    Terminer(handle);
  } else if (FEcheance != std::numeric_limits<TypeInstantCompteur>::max() && CompteurCourant() > FEcheance) {
    FDelaiDepasse = true;
    FExitCode = kCodeSortieDelaiDepasse;
    FAtteinte = true;
    Terminer(handle);
  }
  return FAtteinte;
}

TypeResultatAttenteFinProcessus TConditionAttenteFinProcessus::GetResultat() {
  return {FAtteinte, FExitCode, FDelaiDepasse, FInterrompu};
}

bool LancerProcessus(const QString& fichierParam, const QStringList& parametres, const QString& dossierParam,
                     const QString& verbe, bool avecParametres, TypeAffichage, bool leverException, QObject*,
                     IHandle* handleProcessus) {
  const std::string fichier = QFile::encodeName(fichierParam).toStdString();
  // The file system test comes last, so "explore" and addresses reach the opener without it.
  const bool programme = verbe.compare(u"explore"_qs, Qt::CaseInsensitive) != 0 && !EstAdresse(fichierParam) &&
                         plateforme::EstProgramme(fichier);
  bool ok;
  std::string ouvreur;
  if (programme) {
    plateforme::TypeLancement lancement;
    lancement.programme = fichier;
    // By convention the first argument is the program itself; the caller's parameters follow it.
    lancement.arguments.push_back(fichier);
    if (avecParametres)
      for (const QString& p : parametres) lancement.arguments.push_back(p.toStdString());
    lancement.dossier = QFile::encodeName(dossierParam).toStdString();
    int handle = plateforme::kHandleInvalide;
    // The handle is requested only when the caller has somewhere to keep it.
    ok = plateforme::LancerProgramme(lancement, handleProcessus ? &handle : nullptr);
    if (ok && handleProcessus) handleProcessus->SetHandle(handle);
  } else {
    ok = plateforme::OuvrirAvecApplicationParDefaut(fichier, &ouvreur);
  }
  if (ok) return true;
  // The code is taken before the texts are built, since later calls could replace the last error.
  const int32_t code = DerniereErreurSysteme();
  // An opener that cannot be started is what is missing, not the file.
  const QString lance = ouvreur.empty() ? fichierParam : QFile::decodeName(ouvreur.c_str());
  if (leverException) throw Exception(SImpossibleLancer, {lance, code, TexteSysteme(code)});
  return false;
}

bool LancerProcessusEtAttendre(const QString& fichier, const QStringList& parametres, const QString& dossier,
                               const QString& verbe, bool avecParametres, TypeAffichage affichage, bool leverException,
                               QObject* fenetreParent, uint32_t& exitCode, IAttente* attente, int64_t delai) {
  exitCode = 0;
  // Declared first so that its destructor enables the windows on each return below and also when
  // an exception leaves the function.
  FenetresDesactivees fenetres(attente);
  IPtr<IHandle> processus = CreerObjHandle(kHandleInvalide);
  if (!LancerProcessus(fichier, parametres, dossier, verbe, avecParametres, affichage, leverException, fenetreParent,
                       processus.get()))
    return false;
  const THandle handle = processus->GetHandle();
  // The opener succeeded but gave no process: the answer is false with exitCode still 0, unlike a
  // time-out, which sets 1460.
  if (handle == kHandleInvalide) return false;

  if (attente) {
    IPtr<TConditionAttenteFinProcessus> condition = Creer<TConditionAttenteFinProcessus>(processus.get(), delai);
    // The limit is noticed only when the condition is tested, so with a test every 1000 ms a limit
    // of 2500 may take effect around 3000.
    attente->Attendre(condition.get(), 1000);
    const TypeResultatAttenteFinProcessus resultat = condition->GetResultat();
    // The stop is checked before the exit code is handed over, because an interrupted process
    // would otherwise pass for a success with code 0.
    if (resultat.Interrompu) throw ExceptionArretApplication();
    exitCode = resultat.ExitCode;
    return !resultat.DelaiDepasse;
  }

  // An answer other than 1 takes the time-out path, where the process is ended and reaped.
  if (plateforme::AttendreProcessus(handle, delai > 0 ? delai : plateforme::kDelaiInfiniProcessus) != 1) {
    exitCode = kCodeSortieDelaiDepasse;
    Terminer(handle);
    return false;
  }
  bool termine = false;
  uint32_t code = 0;
  // The exit code has to be read before the reaping on the next line.
  plateforme::LireCodeSortieProcessus(handle, termine, code);
  plateforme::RecolterProcessus(handle);
  exitCode = code;
  return true;
}

void OuvrirDansExplorateur(const QString& chemin) {
  QString dossier = chemin;
  // "/srv/a/b.txt" opens "/srv/a/", while "b.txt" or an empty path, having no separator, opens the
  // current folder ".".
  if (!chemin.endsWith(u'/')) {
    const qsizetype separateur = chemin.lastIndexOf(u'/');
    dossier = separateur < 0 ? u"."_qs : chemin.left(separateur + 1);
  }
  LancerProcessus(dossier, {}, QString(), u"explore"_qs, false, kAffichageMontrer, true);
}

// Failure comes back only as false, with neither exception nor error text, and the started
// program's handle is not kept.
bool ExecuterShell(const QString& fichier, const QString& verbe) {
  return LancerProcessus(fichier, {}, QString(), verbe, false, kAffichageNormal, false);
}

}  // namespace orvane
