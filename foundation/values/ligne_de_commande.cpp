/*
 * Looks up switches in a parameter list that comes either from the process, read once, or from a
 * replacement set by RemplacerParametres. Lookups take a copy of the list and stop at the count of
 * the program's own parameters, which is cached separately. Replacing the list therefore has to
 * reset that count as well.
 */
#include "foundation/values/ligne_de_commande.h"

#include "platform/systeme/arguments_processus.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

namespace orvane {

namespace {

// The kept count of the program's own parameters, -1 until counted.
std::atomic<int32_t> g_nombreParametres{-1};

// Guards g_substitution; the count is atomic and is read without the lock.
std::mutex g_verrouParametres;
std::optional<QStringList> g_substitution;

// Every parameter of the process, "--" and those after it included; the
// program's path first.
QStringList ParametresProcessus() {
  // A static local is initialised once even when several threads arrive together, so the list,
  // even an empty one after a failure, stays the same for the whole run.
  static const QStringList parametres = [] {
    QStringList resultat;
    std::vector<std::string> arguments;
    if (!plateforme::ArgumentsProcessus(arguments) || arguments.empty()) return resultat;
    std::string chemin;
    if (!plateforme::CheminExecutable(chemin)) chemin = arguments.front();
    resultat.append(QString::fromLocal8Bit(chemin));
    for (size_t i = 1; i < arguments.size(); ++i) resultat.append(QString::fromLocal8Bit(arguments[i]));
    return resultat;
  }();
  return parametres;
}

QStringList Parametres() {
  {
    std::lock_guard verrou(g_verrouParametres);
    if (g_substitution) return *g_substitution;
  }
  return ParametresProcessus();
}

int32_t CompterParametres(const QStringList& parametres) {
  // The search starts after the program's path. For path, -a, x, -- it stops at i = 3 and returns
  // 2.
  for (qsizetype i = 1; i < parametres.size(); ++i) {
    if (parametres[i] == u"--") return static_cast<int32_t>(i - 1);
  }
  return parametres.isEmpty() ? 0 : static_cast<int32_t>(parametres.size() - 1);
}

bool EstCommutateur(const QString& parametre, QStringView commutateur) {
  // The size test comes first: it guarantees at least one character, so parametre[0] is valid even
  // when the parameter is empty.
  return parametre.size() == commutateur.size() + 1 && (parametre[0] == u'-' || parametre[0] == u'/') &&
         QStringView(parametre).mid(1) == commutateur;
}

// The first index in 0 .. ParamCount at which the switch is written, or -1.
int32_t IndexCommutateur(const QStringList& parametres, int32_t nombre, QStringView commutateur) {
  for (int32_t i = 0; i <= nombre && i < parametres.size(); ++i) {
    if (EstCommutateur(parametres[i], commutateur)) return i;
  }
  return -1;
}

}  // namespace

int32_t TLigneDeCommande::ParamCount() {
  const int32_t garde = g_nombreParametres.load(std::memory_order_relaxed);
  if (garde > 0) return garde;
  const int32_t nombre = CompterParametres(Parametres());
  g_nombreParametres.store(nombre, std::memory_order_relaxed);
  return nombre;
}

QString TLigneDeCommande::ParamStr(int32_t index) {
  if (index < 0 || index > ParamCount()) return QString();
  const QStringList parametres = Parametres();
  // The count and the list are obtained by separate calls, so the index is checked against the
  // list as well.
  return index < parametres.size() ? parametres[index] : QString();
}

bool TLigneDeCommande::IemeParametreEst(int32_t index, QStringView commutateur) {
  return EstCommutateur(ParamStr(index), commutateur);
}

bool TLigneDeCommande::ParametrePresent(QStringView commutateur) {
  return IndexCommutateur(Parametres(), ParamCount(), commutateur) >= 0;
}

bool TLigneDeCommande::ValeurParam(QStringView commutateur, QString& valeur) {
  const int32_t index = IndexCommutateur(Parametres(), ParamCount(), commutateur);
  if (index < 0) return false;
  // For a last switch, index + 1 exceeds ParamCount and ParamStr returns an empty string, even if
  // "--" follows. A next parameter that looks like a switch is still taken as the value.
  valeur = ParamStr(index + 1);
  return true;
}

void TLigneDeCommande::RemplacerParametres(std::optional<QStringList> parametres) {
  std::lock_guard verrou(g_verrouParametres);
  g_substitution = std::move(parametres);
  // A kept count would describe the previous list; -1 makes the next ParamCount count again.
  g_nombreParametres.store(-1, std::memory_order_relaxed);
}

}  // namespace orvane
