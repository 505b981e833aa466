// The script of every monster type that has no behaviour of its own yet:
// a Monster class that leaves every callback to the game's defaults.
class Monster
{
}
