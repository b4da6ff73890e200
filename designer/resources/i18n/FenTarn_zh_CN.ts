<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>WelcomeWidget</name>
        <message>
            <source>嵌入式 HMI 组态设计工具</source>
            <translation>嵌入式 HMI 组态设计工具</translation>
        </message>
        <message>
            <source>可视化拖拽设计</source>
            <translation>可视化拖拽设计</translation>
        </message>
        <message>
            <source>控件工具箱拖拽创建 LVGL 控件，所见即所得</source>
            <translation>控件工具箱拖拽创建 LVGL 控件，所见即所得</translation>
        </message>
        <message>
            <source>图形化事件绑定</source>
            <translation>图形化事件绑定</translation>
        </message>
        <message>
            <source>拖拽连线绑定事件/动作/变量，零代码交互</source>
            <translation>拖拽连线绑定事件/动作/变量，零代码交互</translation>
        </message>
        <message>
            <source>Lua 工程生成</source>
            <translation>Lua 工程生成</translation>
        </message>
        <message>
            <source>输出 .tarn + .lua 运行时工程，设计即交付</source>
            <translation>输出 .tarn + .lua 运行时工程，设计即交付</translation>
        </message>
        <message>
            <source>桌面仿真器</source>
            <translation>桌面仿真器</translation>
        </message>
        <message>
            <source>基于 SDL2 的桌面仿真，一键预览</source>
            <translation>基于 SDL2 的桌面仿真，一键预览</translation>
        </message>
        <message>
            <source>Linux ARM 运行端</source>
            <translation>Linux ARM 运行端</translation>
        </message>
        <message>
            <source>DRM/KMS 直连屏 + evdev 触摸输入</source>
            <translation>DRM/KMS 直连屏 + evdev 触摸输入</translation>
        </message>
        <message>
            <source>WebSocket 数据插件</source>
            <translation>WebSocket 数据插件</translation>
        </message>
        <message>
            <source>仿真注入模拟数据，运行端对接真实数据源</source>
            <translation>仿真注入模拟数据，运行端对接真实数据源</translation>
        </message>
        <message>
            <source>多语言支持</source>
            <translation>多语言支持</translation>
        </message>
        <message>
            <source>设计器界面支持中文 / English 切换</source>
            <translation>设计器界面支持中文 / English 切换</translation>
        </message>
        <message>
            <source>完整撤销重做</source>
            <translation>完整撤销重做</translation>
        </message>
        <message>
            <source>跨画布、绑定图、项目树的全局撤销栈</source>
            <translation>跨画布、绑定图、项目树的全局撤销栈</translation>
        </message>
        <message>
            <source>工程</source>
            <translation>工程</translation>
        </message>
        <message>
            <source>新建或打开 TarnHMI 工程</source>
            <translation>新建或打开 TarnHMI 工程</translation>
        </message>
        <message>
            <source>新建工程</source>
            <translation>新建工程</translation>
        </message>
        <message>
            <source>打开工程</source>
            <translation>打开工程</translation>
        </message>
        <message>
            <source>历史工程</source>
            <translation>历史工程</translation>
        </message>
        <message>
            <source>查看 TarnHMI 历史工程</source>
            <translation>查看 TarnHMI 历史工程</translation>
        </message>
        <message>
            <source>还没有打开过工程</source>
            <translation>还没有打开过工程</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>欢迎</source>
            <translation>欢迎</translation>
        </message>
        <message>
            <source>未分类</source>
            <translation>未分类</translation>
        </message>
    </context>
    <context>
        <name>ConditionValueDialog</name>
        <message>
            <source>+ Add IF</source>
            <translation>+ 添加 IF</translation>
        </message>
        <message>
            <source>+ Add ELSE</source>
            <translation>+ 添加 ELSE</translation>
        </message>
        <message>
            <source>IF</source>
            <translation>IF</translation>
        </message>
        <message>
            <source>ELSE IF</source>
            <translation>ELSE IF</translation>
        </message>
        <message>
            <source>ELSE</source>
            <translation>ELSE</translation>
        </message>
        <message>
            <source>Conditional Values</source>
            <translation>条件值</translation>
        </message>
        <message>
            <source>Define IF / ELSE IF / ELSE branches. First matching condition wins.</source>
            <translation>定义 IF / ELSE IF / ELSE 分支，按顺序取第一个成立的条件。</translation>
        </message>
        <message>
            <source>Visual</source>
            <translation>可视化</translation>
        </message>
        <message>
            <source>Manual Code (Lua)</source>
            <translation>手写代码 (Lua)</translation>
        </message>
        <message>
            <source>One line per branch: condition -&gt; value
  e.value == true  -&gt;  Switch_1-NO:switch1-on
  e.value == false -&gt;  Switch_1-OFF:switch1-off
  true             -&gt;  Default Text</source>
            <translation>每行一个分支：条件 -&gt; 值
  e.value == true  -&gt;  Switch_1-NO:switch1-on
  e.value == false -&gt;  Switch_1-OFF:switch1-off
  true             -&gt;  默认文本</translation>
        </message>
        <message>
            <source>Preview:</source>
            <translation>预览：</translation>
        </message>
        <message>
            <source>Remove branch</source>
            <translation>删除分支</translation>
        </message>
        <message>
            <source>When</source>
            <translation>当</translation>
        </message>
        <message>
            <source>value</source>
            <translation>值</translation>
        </message>
        <message>
            <source>(always matches)</source>
            <translation>（总是成立）</translation>
        </message>
        <message>
            <source>output value</source>
            <translation>输出值</translation>
        </message>
        <message>
            <source>An IF or ELSE IF branch needs a condition; as written it would be read as ELSE.</source>
            <translation>IF 或 ELSE IF 分支需要条件；按现在的写法它会被当作 ELSE。</translation>
        </message>
    </context>
    <context>
        <name>AdsorbConfigDialog</name>
        <message>
            <source>吸附对齐设置</source>
            <translation>吸附对齐设置</translation>
        </message>
        <message>
            <source>预设方案</source>
            <translation>预设方案</translation>
        </message>
        <message>
            <source>均衡（默认）</source>
            <translation>均衡（默认）</translation>
        </message>
        <message>
            <source>工业精度</source>
            <translation>工业精度</translation>
        </message>
        <message>
            <source>宽松</source>
            <translation>宽松</translation>
        </message>
        <message>
            <source>自定义</source>
            <translation>自定义</translation>
        </message>
        <message>
            <source>选择预设:</source>
            <translation>选择预设:</translation>
        </message>
        <message>
            <source>启用吸附类型</source>
            <translation>启用吸附类型</translation>
        </message>
        <message>
            <source>网格吸附</source>
            <translation>网格吸附</translation>
        </message>
        <message>
            <source>对象吸附（边对齐 + 中心对齐）</source>
            <translation>对象吸附（边对齐 + 中心对齐）</translation>
        </message>
        <message>
            <source>连接线端点吸附</source>
            <translation>连接线端点吸附</translation>
        </message>
        <message>
            <source>动态辅助参考线</source>
            <translation>动态辅助参考线</translation>
        </message>
        <message>
            <source>多图等间距吸附</source>
            <translation>多图等间距吸附</translation>
        </message>
        <message>
            <source>距离阈值（像素）</source>
            <translation>距离阈值（像素）</translation>
        </message>
        <message>
            <source>网格步长:</source>
            <translation>网格步长:</translation>
        </message>
        <message>
            <source>网格触发阈值:</source>
            <translation>网格触发阈值:</translation>
        </message>
        <message>
            <source>边吸附阈值:</source>
            <translation>边吸附阈值:</translation>
        </message>
        <message>
            <source>中心吸附阈值:</source>
            <translation>中心吸附阈值:</translation>
        </message>
        <message>
            <source>连接线吸附阈值:</source>
            <translation>连接线吸附阈值:</translation>
        </message>
        <message>
            <source>等间距容差:</source>
            <translation>等间距容差:</translation>
        </message>
        <message>
            <source>显示辅助参考线</source>
            <translation>显示辅助参考线</translation>
        </message>
        <message>
            <source>优先级策略</source>
            <translation>优先级策略</translation>
        </message>
        <message>
            <source>仅网格吸附</source>
            <translation>仅网格吸附</translation>
        </message>
        <message>
            <source>对象优先于网格</source>
            <translation>对象优先于网格</translation>
        </message>
        <message>
            <source>均衡模式</source>
            <translation>均衡模式</translation>
        </message>
        <message>
            <source>中心吸附优先</source>
            <translation>中心吸附优先</translation>
        </message>
        <message>
            <source>策略:</source>
            <translation>策略:</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>ProjectTreeDock</name>
        <message>
            <source>工程树</source>
            <translation>工程树</translation>
        </message>
        <message>
            <source>搜索…</source>
            <translation>搜索…</translation>
        </message>
        <message>
            <source>普通图页</source>
            <translation>普通图页</translation>
        </message>
        <message>
            <source>下拉屏</source>
            <translation>下拉屏</translation>
        </message>
        <message>
            <source>全局控件</source>
            <translation>全局控件</translation>
        </message>
        <message>
            <source>数据变量</source>
            <translation>数据变量</translation>
        </message>
        <message>
            <source>未命名图页</source>
            <translation>未命名图页</translation>
        </message>
        <message>
            <source>右键此处新增变量</source>
            <translation>右键此处新增变量</translation>
        </message>
        <message>
            <source>%1 个图页 / %2 个控件 / %3 个变量</source>
            <translation>%1 个图页 / %2 个控件 / %3 个变量</translation>
        </message>
        <message>
            <source>未激活图页</source>
            <translation>未激活图页</translation>
        </message>
        <message>
            <source>当前值</source>
            <translation>当前值</translation>
        </message>
        <message>
            <source>外部点位</source>
            <translation>外部点位</translation>
        </message>
        <message>
            <source>编辑变量值</source>
            <translation>编辑变量值</translation>
        </message>
        <message>
            <source>%1 的初始值</source>
            <translation>%1 的初始值</translation>
        </message>
        <message>
            <source>动作绑定</source>
            <translation>动作绑定</translation>
        </message>
        <message>
            <source>变量绑定</source>
            <translation>变量绑定</translation>
        </message>
        <message>
            <source>新增数据变量</source>
            <translation>新增数据变量</translation>
        </message>
        <message>
            <source>批量导入网关变量</source>
            <translation>批量导入网关变量</translation>
        </message>
        <message>
            <source>删除数据变量</source>
            <translation>删除数据变量</translation>
        </message>
        <message>
            <source>每行一个点位，可写为：点位ID[,变量名[,类型]]</source>
            <translation>每行一个点位，可写为：点位ID[,变量名[,类型]]</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>系统变量</source>
            <translation>系统变量</translation>
        </message>
        <message>
            <source>工程已绑定的网关变量</source>
            <translation>网关变量</translation>
        </message>
        <message>
            <source>用户变量</source>
            <translation>用户变量</translation>
        </message>
        <message>
            <source>  [内置]</source>
            <translation>  [内置]</translation>
        </message>
    </context>
    <context>
        <name>PropertyPanelDock</name>
        <message>
            <source>visible</source>
            <translation>可见</translation>
        </message>
        <message>
            <source>Bind to network variable</source>
            <translation>绑定到网络变量</translation>
        </message>
        <message>
            <source>Unbind variable</source>
            <translation>取消变量绑定</translation>
        </message>
        <message>
            <source>id</source>
            <translation>ID</translation>
        </message>
        <message>
            <source>type</source>
            <translation>类型</translation>
        </message>
        <message>
            <source>render_mode</source>
            <translation>渲染模式</translation>
        </message>
        <message>
            <source>category</source>
            <translation>分类</translation>
        </message>
        <message>
            <source>description</source>
            <translation>描述</translation>
        </message>
        <message>
            <source>schema_version</source>
            <translation>架构版本</translation>
        </message>
        <message>
            <source>version</source>
            <translation>版本</translation>
        </message>
        <message>
            <source>name</source>
            <translation>名称</translation>
        </message>
        <message>
            <source>width</source>
            <translation>宽度</translation>
        </message>
        <message>
            <source>height</source>
            <translation>高度</translation>
        </message>
    </context>
    <context>
        <name>ScreenManagerDock</name>
        <message>
            <source>图页管理</source>
            <translation>图页管理</translation>
        </message>
        <message>
            <source>新增</source>
            <translation>新增</translation>
        </message>
        <message>
            <source>复制</source>
            <translation>复制</translation>
        </message>
        <message>
            <source>删除</source>
            <translation>删除</translation>
        </message>
        <message>
            <source>普通图页</source>
            <translation>普通图页</translation>
        </message>
        <message>
            <source>通知面板</source>
            <translation>通知面板</translation>
        </message>
        <message>
            <source>状态栏</source>
            <translation>状态栏</translation>
        </message>
        <message>
            <source>全局控件</source>
            <translation>全局控件</translation>
        </message>
        <message>
            <source>重命名</source>
            <translation>重命名</translation>
        </message>
        <message>
            <source>名称：</source>
            <translation>名称：</translation>
        </message>
        <message>
            <source>提示</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>错误</source>
            <translation>错误</translation>
        </message>
        <message>
            <source>请先在列表中选择一个图页</source>
            <translation>请先在列表中选择一个图页</translation>
        </message>
        <message>
            <source>全局控件不支持复制。</source>
            <translation>全局控件不支持复制。</translation>
        </message>
        <message>
            <source>通知面板为单实例，不支持复制。</source>
            <translation>通知面板为单实例，不支持复制。</translation>
        </message>
        <message>
            <source>状态栏不支持复制。</source>
            <translation>状态栏不支持复制。</translation>
        </message>
        <message>
            <source>选中的图页数据无效，请刷新列表后重试</source>
            <translation>选中的图页数据无效，请刷新列表后重试</translation>
        </message>
        <message>
            <source>全局控件请通过菜单「编辑 → 删除全局控件」操作。</source>
            <translation>全局控件请通过菜单「编辑 → 删除全局控件」操作。</translation>
        </message>
        <message>
            <source>至少保留一个普通图页，无法删除。</source>
            <translation>至少保留一个普通图页，无法删除。</translation>
        </message>
        <message>
            <source>确认删除</source>
            <translation>确认删除</translation>
        </message>
        <message>
            <source>确定要删除「%1」吗？此操作可通过撤销恢复。</source>
            <translation>确定要删除「%1」吗？此操作可通过撤销恢复。</translation>
        </message>
    </context>
    <context>
        <name>EventBindingDock</name>
        <message>
            <source>Condition managed by conditional values mapping</source>
            <translation>条件由条件值映射管理</translation>
        </message>
        <message>
            <source>Lua:</source>
            <translation>Lua:</translation>
        </message>
        <message>
            <source>Custom Script</source>
            <translation>自定义脚本</translation>
        </message>
        <message>
            <source>Load Screen</source>
            <translation>加载屏幕</translation>
        </message>
    </context>
    <context>
        <name>TargetSelectPopup</name>
        <message>
            <source>Call Module</source>
            <translation>调用模块</translation>
        </message>
    </context>
    <context>
        <name>EventActionDialog</name>
        <message>
            <source>Load Screen</source>
            <translation>加载屏幕</translation>
        </message>
        <message>
            <source>Custom Code</source>
            <translation>自定义代码</translation>
        </message>
        <message>
            <source>Set Property</source>
            <translation>设置属性</translation>
        </message>
        <message>
            <source>Call Method</source>
            <translation>调用方法</translation>
        </message>
        <message>
            <source>Call Module</source>
            <translation>调用模块</translation>
        </message>
    </context>
    <context>
        <name>FenSplashScreen</name>
        <message>
            <source>Initializing...</source>
            <translation>正在初始化...</translation>
        </message>
        <message>
            <source>Loading translations...</source>
            <translation>正在加载翻译...</translation>
        </message>
        <message>
            <source>Initializing main window...</source>
            <translation>正在初始化主窗口...</translation>
        </message>
        <message>
            <source>Loading widget library...</source>
            <translation>正在加载控件库...</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>就绪</translation>
        </message>
    </context>
</TS>
