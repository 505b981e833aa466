// The script of the spiders that wait in the dark above the path: one that
// shows itself lowers on its thread from the ceiling, the thread growing
// down with it, and the thread snaps back when the spider dies or goes.
// Every other callback is left to the game's defaults.
class Monster
{
    bool OnEnterState(KryMonsterObj@ m, KryMonsterState previous, KryMonsterState state, int param)
    {
        // Teleports keep their own look.
        if (state != DMS_APPEAR || param == 1 || (param >= 3 && param <= 5))
            return false;
        // The drop takes as long as the thread's lowering (2.5 s).
        m.AppearCustom(CreateElasticBounceFallMover(200.0f, 1.0f, 2.6f, 2.5f), 2.6f);
        KryDungeon@ level = KryDungeon::Get();
        if (level !is null)
            level.AddSpiderThreadToObj(m, Point2D_f32(0.0f, -30.0f));
        return true;
    }
}
