#include "platform/dossiers/superviseur_services.h"

#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/lancement_processus.h"
#include "platform/systeme/utilisateur.h"

#include <QFile>

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvane::plateforme {

namespace {

using Horloge = std::chrono::steady_clock;

// Accounts that stand for the supervisor's own.
bool CompteUtilisable(const QString& compte) {
  if (compte.isEmpty()) return true;
  for (const char16_t* systeme :
       {u"LocalSystem", u".\\LocalSystem", u"NT AUTHORITY\\SYSTEM", u"NT AUTHORITY\\LocalSystem"})
    if (compte.compare(QString::fromUtf16(systeme), Qt::CaseInsensitive) == 0) return true;
  QString nom;
  return NomConnexion(nom) && (compte == nom || compte == u".\\"_qs + nom);
}

// The environment of a server: what the supervisor gives it, nothing of its
// own (a user who started the supervisor chooses nothing there). The
// machine-wide root that the process set for itself goes along, so that a
// test's servers find the test's table.
constexpr char kCheminServeurs[] = "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

// The links followed while a program's path is resolved, as the system allows.
constexpr int kLiensMax = 40;

// An entry that root trusts for a service: owned by root or by the account
// the services run as (this process's), and written by its owner alone. A
// folder of root's with the sticky bit (the temporary folder) passes too:
// there nobody may replace an entry that is not theirs, and every entry
// below is checked in turn.
bool EntreeDeConfiance(const struct stat& s) {
  if (s.st_uid != 0 && s.st_uid != geteuid()) return false;
  if ((s.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return S_ISDIR(s.st_mode) && s.st_uid == 0 && (s.st_mode & S_ISVTX) != 0;
}

void AjouterParties(const std::string& chemin, std::deque<std::string>& parties) {
  std::vector<std::string> nouvelles;
  for (size_t debut = 0; debut <= chemin.size();) {
    const size_t fin = std::min(chemin.find('/', debut), chemin.size());
    nouvelles.push_back(chemin.substr(debut, fin - debut));
    debut = fin + 1;
  }
  parties.insert(parties.begin(), nouvelles.begin(), nouvelles.end());
}

}  // namespace

bool ProgrammeServiceDeConfiance(const QString& programme) {
  const std::string chemin = QFile::encodeName(programme).toStdString();
  if (chemin.empty() || chemin.front() != '/') return EchecErrno(EACCES);
  // The path is resolved one entry at a time, as the system would, so that
  // every folder looked into and every link followed on the way is checked.
  struct stat s {};
  if (stat("/", &s) != 0) return false;
  if (!EntreeDeConfiance(s)) return EchecErrno(EACCES);
  std::deque<std::string> reste;
  AjouterParties(chemin, reste);
  std::string dossier;  // resolved, without links; empty for "/"
  int liens = 0;
  while (!reste.empty()) {
    const std::string partie = std::move(reste.front());
    reste.pop_front();
    if (partie.empty() || partie == ".") continue;
    if (partie == "..") {
      dossier.erase(std::min(dossier.rfind('/'), dossier.size()));
      continue;
    }
    const std::string entree = dossier + '/' + partie;
    if (lstat(entree.c_str(), &s) != 0) return false;
    if (s.st_uid != 0 && s.st_uid != geteuid()) return EchecErrno(EACCES);
    if (S_ISLNK(s.st_mode)) {
      if (++liens > kLiensMax) return EchecErrno(ELOOP);
      std::string cible(PATH_MAX, '\0');
      const ssize_t n = readlink(entree.c_str(), cible.data(), cible.size());
      if (n < 0) return false;
      if (static_cast<size_t>(n) >= cible.size()) return EchecErrno(EACCES);  // changed meanwhile
      cible.resize(static_cast<size_t>(n));
      if (!cible.empty() && cible.front() == '/') dossier.clear();
      AjouterParties(cible, reste);
      continue;
    }
    if (!EntreeDeConfiance(s)) return EchecErrno(EACCES);
    if (reste.empty()) return S_ISREG(s.st_mode) || EchecErrno(EACCES);
    if (!S_ISDIR(s.st_mode)) return EchecErrno(ENOTDIR);
    dossier = entree;
  }
  return EchecErrno(EACCES);
}

namespace {

// Watches the servers started by this process: one thread that waits for
// their ends (their process handles and a wake-up event) and for the
// restarts due.
class Surveillant {
 public:
  static Surveillant& Instance() {
    static Surveillant instance;
    return instance;
  }

  ~Surveillant() {
    {
      std::lock_guard verrou(verrou_);
      arret_ = true;
    }
    Reveiller();
    if (thread_.joinable()) thread_.join();
  }

  // Takes the process handle over when it returns true.
  bool Surveiller(int handle, int32_t pid, const QString& fichier, const QString& nom) {
    std::lock_guard verrou(verrou_);
    if (!Demarrer()) return false;
    processus_.push_back({TypeHandleSysteme(handle), pid, fichier, nom});
    Reveiller();
    return true;
  }

  int Nombre() {
    std::lock_guard verrou(verrou_);
    return static_cast<int>(processus_.size() + relances_.size());
  }

 private:
  struct Processus {
    TypeHandleSysteme handle;
    int32_t pid;
    QString fichier;
    QString nom;
  };
  struct Relance {
    Horloge::time_point echeance;
    QString fichier;
    QString nom;
  };

  Surveillant() : reveil_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

  // Called under the lock.
  bool Demarrer() {
    if (thread_.joinable()) return true;
    if (!reveil_) return EchecErrno(EMFILE);
    try {
      thread_ = std::thread([this] { Boucle(); });
    } catch (...) {
      return EchecErrno(EAGAIN);
    }
    return true;
  }

  void Reveiller() {
    if (reveil_) eventfd_write(reveil_.Get(), 1);
  }

  void Boucle() {
    for (;;) {
      std::vector<pollfd> attente;
      int delai = -1;
      {
        std::lock_guard verrou(verrou_);
        if (arret_) return;
        attente.push_back({reveil_.Get(), POLLIN, 0});
        for (const Processus& p : processus_) attente.push_back({p.handle.Get(), POLLIN, 0});
        const auto maintenant = Horloge::now();
        for (const Relance& r : relances_) {
          const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(r.echeance - maintenant).count();
          const int ms = reste <= 0 ? 0 : static_cast<int>(std::min<int64_t>(reste, 3'600'000));
          delai = delai < 0 ? ms : std::min(delai, ms);
        }
      }
      const int n = poll(attente.data(), attente.size(), delai);
      if (n < 0 && errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      eventfd_t valeur;
      if (attente[0].revents & POLLIN) eventfd_read(reveil_.Get(), &valeur);
      for (size_t i = 1; i < attente.size(); ++i)
        if (attente[i].revents) Fin(attente[i].fd);
      Relances();
    }
  }

  // The end of a watched server: reaped and recorded, and its restart
  // planned when its failure actions ask for one.
  void Fin(int handle) {
    Processus p;
    {
      std::lock_guard verrou(verrou_);
      auto it = std::find_if(processus_.begin(), processus_.end(),
                             [&](const Processus& q) { return q.handle.Get() == handle; });
      if (it == processus_.end()) return;
      p = std::move(*it);
      processus_.erase(it);
    }
    RecolterProcessus(p.handle.Get());
    p.handle.Fermer();
    // A table that has gone with its folder is not created again.
    if (access(QFile::encodeName(p.fichier).constData(), F_OK) != 0) return;
    int64_t delai = -1;
    {
      TypeTableServicesPossedee table;
      if (!OuvrirTableServicesFichier(p.fichier, true, table.Recevoir())) return;
      NoterFinProcessusService(table.Get(), p.nom, p.pid, delai);
    }
    if (delai < 0) return;
    std::lock_guard verrou(verrou_);
    relances_.push_back({Horloge::now() + std::chrono::milliseconds(delai), p.fichier, p.nom});
  }

  void Relances() {
    std::vector<Relance> dues;
    {
      std::lock_guard verrou(verrou_);
      const auto maintenant = Horloge::now();
      for (auto it = relances_.begin(); it != relances_.end();) {
        if (it->echeance <= maintenant) {
          dues.push_back(*it);
          it = relances_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (const Relance& r : dues) {
      if (access(QFile::encodeName(r.fichier).constData(), F_OK) != 0) continue;
      TypeTableServicesPossedee table;
      if (!OuvrirTableServicesFichier(r.fichier, true, table.Recevoir())) continue;
      DemarrerService(table.Get(), r.nom);
    }
  }

  std::mutex verrou_;
  TypeHandleSysteme reveil_;
  bool arret_ = false;
  std::thread thread_;
  std::vector<Processus> processus_;
  std::vector<Relance> relances_;
};

std::atomic<int> g_evenementArret{-1};

void SurArretDemande(int) {
  const int erreur = errno;
  const int evenement = g_evenementArret.load(std::memory_order_relaxed);
  if (evenement >= 0) eventfd_write(evenement, 1);
  errno = erreur;
}

}  // namespace

bool DemarrerService(TypeTableServices* table, const QString& nom) {
  TypeConfigurationService configuration;
  if (!LireConfigurationService(table, nom, configuration)) return false;
  if (!CompteUtilisable(configuration.compte)) return EchecErrno(EPERM);
  if (!NoterDemarrageService(table, nom)) return false;

  TypeLancement lancement;
  for (const QString& a : configuration.arguments) lancement.arguments.push_back(a.toStdString());
  lancement.programme = lancement.arguments.front();
  lancement.dossier = "/";
  lancement.environnement = {kCheminServeurs, std::string(kVariableNomService) + '=' + configuration.nom.toStdString()};
  if (const QString racine = RacineDonneesMachineFixee(); !racine.isEmpty())
    lancement.environnement.push_back(std::string(kVariableDonneesMachine) + '=' + racine.toStdString());
  lancement.environnementPropre = true;
  lancement.nouvelleSession = true;
  lancement.sansEntreesSorties = true;
  int handle = -1;
  int pid = 0;
  if (!ProgrammeServiceDeConfiance(configuration.arguments.front()) || !LancerProgramme(lancement, &handle, &pid)) {
    const int erreur = errno;
    TypeStatusService arrete;
    EcrireStatusService(table, nom, arrete);
    return EchecErrno(erreur);
  }
  uint64_t debut = 0;
  DebutProcessus(pid, debut);
  NoterProcessusService(table, nom, pid, debut);
  if (!Surveillant::Instance().Surveiller(handle, pid, CheminTableServices(table), configuration.nom)) {
    AbandonnerProcessus(handle);
  }
  return true;
}

bool ArreterService(TypeTableServices* table, const QString& nom, TypeStatusService& status) {
  if (!LireStatusService(table, nom, status)) return false;
  if (!NoterArretDemandeService(table, nom)) return false;
  int32_t pid = 0;
  uint64_t debut = 0;
  if (!LireProcessusService(table, nom, pid, debut)) return false;
  TypeHandleSysteme handle;
  if (!OuvrirProcessus(pid, debut, handle.Recevoir())) return EchecErrno(ESRCH);
  return SignalerProcessus(handle.Get(), SIGTERM);
}

int ServicesSurveilles() { return Surveillant::Instance().Nombre(); }

bool NomServiceCourant(QString& nom) {
  const char* valeur = std::getenv(kVariableNomService);
  if (!valeur || !*valeur) return EchecErrno(ENOENT);
  nom = QString::fromUtf8(valeur);
  return true;
}

bool RapporterStatusService(const QString& nom, const TypeStatusService& status) {
  TypeTableServicesPossedee table;
  if (!OuvrirTableServices(true, table.Recevoir())) return false;
  return EcrireStatusService(table.Get(), nom, status);
}

int EvenementArretService() {
  static const int evenement = [] {
    const int e = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (e < 0) return -1;
    g_evenementArret.store(e);
    struct sigaction action = {};
    action.sa_handler = SurArretDemande;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    return e;
  }();
  if (evenement < 0) errno = EMFILE;
  return evenement;
}

}  // namespace orvane::plateforme
