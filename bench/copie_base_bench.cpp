// A copy of the served base (CreerUneCopieDeLaBase) of 10, 100 and 200 MB
// from the test server's program, over loopback TCP or through its pipe (a
// Unix socket), written to a local file by the console, paired with the
// same bytes read from a raw socket pair and written to a file.
#include "bench/application.h"
#include "bench/paire.h"
#include "bench/programme_serveur_essai.h"
#include "application/services/gui_choix_fichier.h"
#include "pages/bases/gestion_fichier_base.h"
#include "testing/application_essai.h"
#include "testing/modele_publication_essai.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace orvane::bench {
namespace {

// Every save choice answers the same local file, written whole.
class TChoixCopie : public TObjetInterfacable, public IGUIChoixFichier, public IFabriqueGUIChoix {
 public:
  explicit TChoixCopie(QString cible) : TObjetInterfacable(true), FCible(std::move(cible)) {}
  bool ChoisirFichier(QString&, bool, const QString&, const QString&, const QString&, const QString&,
                      const TypeDefinitionsFiltre&, bool) override {
    // Choosing a file to open is refused; only the save path is served.
    return false;
  }
  bool FichierAccessible(const QString&, bool) override { return true; }
  bool LireFichier(const QString&, QByteArray&) override { return false; }
  // Answers at once with FCible through nom, ignoring the proposed name and the filters, so the
  // copy runs without waiting for a user.
  bool ChoisirFichierPourSauvegarde(QString& nom, bool, const QString&, const QString&, const QString&, const QString&,
                                    const TypeDefinitionsFiltre&) override {
    nom = FCible;
    return true;
  }
  bool EcrireFichier(const QString& nom, const QByteArray& contenu) override {
    QFile f(nom);
    // Opening with WriteOnly empties an existing file, so repeated copies replace one another. A
    // short write answers false.
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
  }
  // The factory hands itself out as the chooser: one object plays both parts and keeps the single
  // target path.
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(uint32_t) override { return IPtr<IGUIChoixFichier>(this); }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(uint32_t) override { return nullptr; }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance*,
                                                    IInvocateurMultiple*) override {
    // The remote chooser is the same object, so a copy asked for through it also lands in the
    // local file.
    return IPtr<IGUIChoixFichier>(this);
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(IServiceNotifSystemeFichierADistance*,
                                                          IInvocateurMultiple*) override {
    return nullptr;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Its own two interfaces are tried first, then the base class answers for the rest.
    return RepondreInterfaces<IGUIChoixFichier, IFabriqueGUIChoix>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString FCible;
};

// The pipe name through which the model reaches the server on its Unix socket.
constexpr char16_t kTubeCopie[] = u"\\\\.\\pipe\\Orvane\\Essai\\CopieBase";

// tube: the model reaches the server through its pipe (a Unix socket), else over loopback TCP.
void CopieDeLaBaseContrePaireDeSockets(benchmark::State& etat, bool tube) {
  Application();
  const QString programme = ProgrammeServeurEssai();
  if (programme.isEmpty() || !QFileInfo(programme).isExecutable()) {
    etat.SkipWithError("serveur_essai introuvable : donner son chemin dans OV_SERVEUR_ESSAI");
    return;
  }
  // Megabytes to bytes by a shift of 20: 10 gives 10485760.
  const qsizetype taille = static_cast<qsizetype>(etat.range(0)) << 20;
  QTemporaryDir arbre;
  // The directory C under the temporary root stands for the server's disk C, so C/Bases/Base.velmo
  // here is the C:\Bases\Base.velmo named in the settings below.
  QDir().mkpath(arbre.filePath(u"C/Bases"_qs));
  // Serves twice: as the content of the base and as what the raw socket pair carries, so both
  // sides move the same number of bytes.
  const QByteArray octets(taille, 'b');
  {
    // The inner block closes the file, and so flushes it, before the server is started on it.
    QFile f(arbre.filePath(u"C/Bases/Base.velmo"_qs));
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != taille) {
      etat.SkipWithError("base impossible à écrire");
      return;
    }
  }
  const QString cible = arbre.filePath(u"copie.velmo"_qs);
  const IPtr<TChoixCopie> choix(Creer<TChoixCopie>(cible));
  // Registered for the whole process, so each exit from here on must remove it again, the early
  // returns included.
  TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueGUIChoix::IID}, IPtr<IFabriqueGUIChoix>(choix.get()));
  test::TModelePublicationEssai essai(test::TypeLancementServeurEssai::Programme, programme);
  // Set before DemarrerAvec, which starts the server and the link; left untouched, the link goes
  // over loopback TCP.
  if (tube) essai.Tube = QString::fromUtf16(kTubeCopie);
  QString erreur;
  if (!essai.DemarrerAvec(
          {u"systeme_fichiers"_qs, u"fichier_base"_qs},
          {{u"systeme_fichiers"_qs,
            QJsonObject{{u"racine"_qs, arbre.path()},
                        {u"disques"_qs, QJsonArray{QJsonObject{{u"nom"_qs, u"C"_qs}, {u"lettre"_qs, u"C"_qs}}}}}},
           {u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, true}, {u"nom"_qs, u"C:\\Bases\\Base.velmo"_qs}}}},
          erreur)) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
    etat.SkipWithError(erreur.toStdString().c_str());
    return;
  }
  TGestionASFichierBase* gestion = GestionASFichierBaseDe(essai.Modele());
  int paire[2];
  // The order of the test matters: without a manager socketpair is not called, so this early
  // return has no descriptors to close.
  if (!gestion || socketpair(AF_UNIX, SOCK_STREAM, 0, paire) != 0) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
    etat.SkipWithError("pas de gestionnaire ou de paire de sockets");
    return;
  }
  // Done once ahead of the pair, which keeps its cost out of the measured copies.
  gestion->Actualiser();
  const QString cibleReference = arbre.filePath(u"reference.velmo"_qs);
  MesurerPaire(
      etat, [&] { gestion->CreerUneCopieDeLaBase(); },
      [&] {
        // Writing needs its own thread: the socket's buffer holds far less than 10 MB, so a write
        // with nobody reading would block for good.
        std::thread ecrivain([&] {
          for (qsizetype envoye = 0; envoye < taille;) {
            // A stream socket may take only part of the bytes; the loop goes on from envoye until
            // taille is reached.
            const ssize_t n = ::write(paire[0], octets.constData() + envoye, static_cast<size_t>(taille - envoye));
            if (n <= 0) break;
            envoye += n;
          }
        });
        // Left uninitialised to spare the reference a pass over memory that the reads fill anyway.
        QByteArray recu(taille, Qt::Uninitialized);
        for (qsizetype lu = 0; lu < taille;) {
          // Reads return whatever has arrived, in pieces unrelated to the writes, hence the
          // running offset lu.
          const ssize_t n = ::read(paire[1], recu.data() + lu, static_cast<size_t>(taille - lu));
          if (n <= 0) break;
          lu += n;
        }
        // Joined before the lambda ends: destroying a thread that is still joinable terminates the
        // program.
        ecrivain.join();
        // The file is written only once everything has been received, in one piece, as
        // EcrireFichier does for the copy.
        QFile f(cibleReference);
        if (f.open(QIODevice::WriteOnly)) f.write(recu);
      });
  ::close(paire[0]);
  ::close(paire[1]);
  // All iterations write to the same target, so this looks at the file left by the last one.
  if (QFileInfo(cible).size() != taille) etat.SkipWithError("la copie n'a pas la taille de la base");
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
  // A plain counter: the size of one copy in bytes, not a total or a rate.
  etat.counters["octets"] = static_cast<double>(taille);
}
void BM_CopieDeLaBaseContrePaireDeSockets(benchmark::State& etat) { CopieDeLaBaseContrePaireDeSockets(etat, false); }
// The arguments are megabytes. Iterations(3) fixes the count instead of letting the library search
// for one, which bounds the data moved: at 200, three copies and three references.
BENCHMARK(BM_CopieDeLaBaseContrePaireDeSockets)
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Same measure and sizes as above with the link through the pipe, so the two results differ by the
// transport alone.
void BM_CopieDeLaBaseParSocketUnixContrePaireDeSockets(benchmark::State& etat) {
  CopieDeLaBaseContrePaireDeSockets(etat, true);
}
BENCHMARK(BM_CopieDeLaBaseParSocketUnixContrePaireDeSockets)
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace orvane::bench
